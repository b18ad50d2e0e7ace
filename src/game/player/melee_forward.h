#pragma once
// MeleeForward: the special-attack object. It damages the first "Enemy" its
// trigger touches and goes; unused, it goes after WaitBeforeDestroy seconds.
// It does not move itself.

#include "platform/runtime/component.h"

namespace pq {

class MeleeForward : public Component {
  PQ_COMPONENT(MeleeForward)
 public:
  float WaitBeforeDestroy = 1.0f;
  int32_t Demage = 0;

  void start() override;
  void on_trigger_enter(GameObject& other) override;
  static void reflect(TypeBuilder<MeleeForward>& t);

 private:
  Routine expire();
};

}  // namespace pq
