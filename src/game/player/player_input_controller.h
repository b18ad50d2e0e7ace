#pragma once
// PlayerInputControllerC: the speed the cat moves at, and sprinting. It
// writes `speed` of the PlayerMove on the same object.

#include "platform/physics/character_controller.h"
#include "platform/runtime/component.h"

namespace pq {

class PlayerInputControllerC : public Component {
  PQ_COMPONENT(PlayerInputControllerC)
 public:
  static constexpr float kWalkSpeed = 8.0f;
  static constexpr float kSprintSpeed = 14.0f;
  static constexpr float kSprintEndSpeed = 6.0f;

  ObjectRef mainModel;  // the active cat model, set by PlayerActive
  bool sprint = false;
  Ref<CharacterController> controller;
  float moveVertical = 0.0f;

  void start() override;
  void update() override;
  static void reflect(TypeBuilder<PlayerInputControllerC>& t);
};

}  // namespace pq
