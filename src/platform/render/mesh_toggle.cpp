/*
 * Exposes the mesh reference, visible flag and show/hide calls to reflection by name.
 */
#include "platform/render/mesh_toggle.h"

namespace pq {

void MeshToggle::reflect(TypeBuilder<MeshToggle>& t) {
  t.field("mesh", &MeshToggle::mesh).field("visible", &MeshToggle::visible);
  t.method("show", &MeshToggle::show).method("hide", &MeshToggle::hide);
}

}  // namespace pq
