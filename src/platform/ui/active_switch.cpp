/*
 * Turns a target object on or off through methods registered by name, and passes over a null
 * target.
 */
#include "platform/ui/active_switch.h"

#include "platform/runtime/object.h"

namespace pq {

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
