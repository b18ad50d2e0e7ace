#pragma once
// HealthBehaviour: a huntable creature's health. Only what the cat's attacks
// need so far: the value and the hit that lowers it. The creatures' own work
// (death, remains, respawn, quest counting) replaces this file.

#include "platform/runtime/component.h"

namespace pq {

class HealthBehaviour : public Component {
  PQ_COMPONENT(HealthBehaviour)
 public:
  float health = 100.0f;

  void TakeDamage(int32_t damageAmount) { health -= static_cast<float>(damageAmount); }

  static void reflect(TypeBuilder<HealthBehaviour>& t) {
    t.field("health", &HealthBehaviour::health).method("TakeDamage", &HealthBehaviour::TakeDamage);
  }
};

}  // namespace pq
