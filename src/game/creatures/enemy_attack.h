#pragma once
// EnemyAttack: a creature's strike, a short ray straight ahead from chest
// height that hurts the cat or a family ally.

#include "platform/runtime/component.h"

namespace pq {

class EnemyAttack : public Component {
  PQ_COMPONENT(EnemyAttack)
 public:

  int32_t hitRange = 1;
  float attackwait = 0.0f;  // seconds between strikes, read by the movers
  int32_t attackDamage = 0;
  AudioClipRef AttackSound;  // optional; plays for any hit

  // One strike: the first thing the ray meets is hit. Nothing met, nothing happens.
  void f_Attack();
  static void reflect(TypeBuilder<EnemyAttack>& t);
};

}  // namespace pq
