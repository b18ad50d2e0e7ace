#pragma once
// PlayerMove: the cat's velocity, gravity and jump. Movement is in the cat's
// own frame; the follow camera turns the cat.

#include "platform/physics/character_controller.h"
#include "platform/runtime/component.h"

namespace pq {

class PlayerMove : public Component {
  PQ_COMPONENT(PlayerMove)
 public:
  bool b_Animator = false;
  float speed = 6.0f;     // units per second; PlayerInputControllerC rewrites it
  float gravity = 20.0f;  // units per second squared
  vec3 moveDirection{0.0f};
  Ref<CharacterController> controller;

  void start() override;
  void update() override;
  static void reflect(TypeBuilder<PlayerMove>& t);
};

}  // namespace pq
