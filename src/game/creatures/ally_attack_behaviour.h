#pragma once
// AllyAttackBehaviour: the bite of the mate or a kitten, a short ray straight
// ahead from chest height that hurts a creature tagged "Enemy".

#include "platform/runtime/component.h"

namespace pq {

class AllyAttackBehaviour : public Component {
  PQ_COMPONENT(AllyAttackBehaviour)
 public:

  int32_t hitRange = 1;
  bool attack = false;  // a bite is in progress
  float attackwait = 0.0f;
  int32_t attackDamage = 0;

  // One bite; the next may start attackwait seconds later ("AttackWait").
  void Attack();
  void AttackWait();
  static void reflect(TypeBuilder<AllyAttackBehaviour>& t);
};

}  // namespace pq
