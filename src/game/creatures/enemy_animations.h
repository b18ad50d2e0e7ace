#pragma once
// EnemyAnimations: a creature's clip slots. Only the names are used; the
// creature logic plays idle, run and attack.

#include "platform/runtime/component.h"

namespace pq {

class EnemyAnimations : public Component {
  PQ_COMPONENT(EnemyAnimations)
 public:
  ObjectRef mainModel;  // authored, not read by the logic
  AnimationClipRef idle, walk, run, jump, die, attack;

  static void reflect(TypeBuilder<EnemyAnimations>& t) {
    t.field("mainModel", &EnemyAnimations::mainModel)
        .field("idle", &EnemyAnimations::idle)
        .field("walk", &EnemyAnimations::walk)
        .field("run", &EnemyAnimations::run)
        .field("jump", &EnemyAnimations::jump)
        .field("die", &EnemyAnimations::die)
        .field("attack", &EnemyAnimations::attack);
  }
};

}  // namespace pq
