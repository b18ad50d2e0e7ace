/*
 * Registers the mesh toggle's fields along with show and hide, so that both can be called by name,
 * and switches target objects on or off, passing over a null target.
 */
#include "platform/ui/mesh_toggle.h"

#include "platform/runtime/object.h"

namespace pq {

void MeshToggle::reflect(TypeBuilder<MeshToggle>& t) {
  t.field("mesh", &MeshToggle::mesh).field("visible", &MeshToggle::visible);
  t.method("show", &MeshToggle::show).method("hide", &MeshToggle::hide);
}

void ActiveSwitch::show(GameObject* target) {
  if (target) target->set_active(true);
}

void ActiveSwitch::hide(GameObject* target) {
  if (target) target->set_active(false);
}

void ActiveSwitch::reflect(TypeBuilder<ActiveSwitch>& t) {
  t.method("show", &ActiveSwitch::show).method("hide", &ActiveSwitch::hide);
}

}  // namespace pq
