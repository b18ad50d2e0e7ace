#pragma once
// Switches objects on and off for a button's bindings and does nothing else
// (a dialog's No, a confirmation opened before a reset). Null is ignored.

#include "platform/runtime/component.h"

namespace pq {

class ActiveSwitch : public Component {
  PQ_COMPONENT(ActiveSwitch)
 public:
  void show(GameObject* target);
  void hide(GameObject* target);
  static void reflect(TypeBuilder<ActiveSwitch>& t);
};

}  // namespace pq
