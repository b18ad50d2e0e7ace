#pragma once
// PlayerFind: a hunter that chases the cat with its character controller but
// turns on the cat's family: every frame it takes the nearest object with one
// of tagsToDisable that is close enough (squared distance below
// DetectDistance), and goes back to its first target once that one is gone.

#include <string>
#include <vector>

#include "game/creatures/creature_model.h"
#include "platform/physics/character_controller.h"
#include "platform/runtime/component.h"

namespace pq {

class PlayerFind : public Component {
  PQ_COMPONENT(PlayerFind)
 public:
  static constexpr float kFastRun = 2.0f;

  ObjectRef Player;
  ObjectRef TempPlayer;
  ObjectRef mainModel;
  int32_t DetectDistance = 8;
  int32_t MoveSpeed = 1;
  int32_t MaxDist = 8;
  float MinDist = 2.0f;
  float timer = 0.0f;
  bool AnimSpped = false;
  std::vector<std::string> tagsToDisable{"Ally"};
  Ref<CharacterController> controller;  // fetched at start

  void start() override;
  void update() override;
  static void reflect(TypeBuilder<PlayerFind>& t);

 private:
  void retarget();
  void chase(GameObject& target);
  void strike_cadence();

  CreatureParts parts_;
};

}  // namespace pq
