/*
 * Makes a creature fall by building up speed in moveDirection and moving its CharacterController
 * each frame.
 */
#include "game/creatures/enemy_move.h"

#include "game/creatures/creature_model.h"
#include "platform/runtime/config_error.h"
#include "platform/runtime/world.h"

namespace pq {

void EnemyMove::start() {
  controller = object().get_component<CharacterController>();
}

void EnemyMove::update() {
  float dt = world().time().delta_time();
  // Speed changes before the move: from rest, gravity 20 and a 0.1 s frame give y = -2 and a move
  // of -0.2 units.
  moveDirection.y -= gravity * dt;
  CharacterController* cc = controller.get();
  if (!cc) return log_config_error(*this, "no CharacterController on the creature");
  cc->move(moveDirection * dt);
}

void EnemyMove::reflect(TypeBuilder<EnemyMove>& t) {
  t.field("gravity", &EnemyMove::gravity)
      .field("moveDirection", &EnemyMove::moveDirection)
      .field("controller", &EnemyMove::controller);
}

}  // namespace pq
