#pragma once
// EnemyMove: gravity for a creature with a character controller. The fall
// speed is never reset on landing; the controller stops the creature on the
// ground while the speed keeps growing.

#include "platform/physics/character_controller.h"
#include "platform/runtime/component.h"

namespace pq {

class EnemyMove : public Component {
  PQ_COMPONENT(EnemyMove)
 public:
  float gravity = 20.0f;  // units per second squared
  vec3 moveDirection{0.0f};
  Ref<CharacterController> controller;  // fetched at start

  void start() override;
  void update() override;
  static void reflect(TypeBuilder<EnemyMove>& t);
};

}  // namespace pq
