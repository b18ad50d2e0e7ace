#pragma once
// PlayerController: the eating action. The joystick hides for the meal.

#include "platform/runtime/component.h"

namespace pq {

class PlayerController : public Component {
  PQ_COMPONENT(PlayerController)
 public:
  static constexpr float kMealSeconds = 3.0f;

  ObjectRef GameManage;  // the object carrying GameManager

  void update() override;
  static void reflect(TypeBuilder<PlayerController>& t);
};

}  // namespace pq
