#pragma once
// AllyHealthBehaviour: the health of the mate or a kitten. At 0 it leaves its
// body at once and vanishes 0.2 seconds later; allies do not respawn.

#include "platform/runtime/component.h"

namespace pq {

class AllyHealthBehaviour : public Component {
  PQ_COMPONENT(AllyHealthBehaviour)
 public:
  static constexpr float kVanishSeconds = 0.2f;

  float health = 100.0f;
  ObjectRef DeathBody;

  // One hit. The ally dies once: hits while it vanishes leave no second body.
  void TakeDamage(int32_t damageAmount);
  static void reflect(TypeBuilder<AllyHealthBehaviour>& t);

 private:
  bool dead_ = false;
};

}  // namespace pq
