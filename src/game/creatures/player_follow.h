#pragma once
// PlayerFollow: the mate or a kitten follows the cat and fights for it. Every
// frame it chooses the nearest creature tagged "Enemy" that is close enough;
// while it has one it drops the cat, runs at the enemy and bites it, and once
// the enemy is gone it goes back to the cat it remembered.

#include "game/creatures/creature_model.h"
#include "platform/physics/character_controller.h"
#include "platform/runtime/component.h"

namespace pq {

class PlayerFollow : public Component {
  PQ_COMPONENT(PlayerFollow)
 public:
  static constexpr float kFollowSpeed = 8.0f;    // MoveSpeed while following
  static constexpr float kDetectGrowth = 50.0f;  // DetectDistance grows by this when outrun

  ObjectRef Player;
  ObjectRef TempPlayer;
  ObjectRef LookAtWala;  // optional
  ObjectRef mainModel;
  float MoveSpeed = 1.0f;
  float MinDist = 2.0f;
  float DetectDistance = 0.0f;
  ObjectRef Enemy;
  float SpeedTowardsEnemy = 4.0f;
  int32_t EnemyMinDist = 2;
  // Compared with squared distances when choosing, with distances when pursuing.
  float EnemyDetectDistance = 0.0f;
  Ref<CharacterController> controller;  // fetched at start

  void start() override;
  void update() override;
  static void reflect(TypeBuilder<PlayerFollow>& t);

 private:
  void choose_enemy();
  void follow();
  void fight();
  void set_run(bool run);
  void move_forward(float speed);
  // The cat's own controller says it is on the ground (the cat is the Player of
  // PlayerActive on the scene manager's object).
  bool cat_grounded();

  CreatureParts parts_;
};

}  // namespace pq
