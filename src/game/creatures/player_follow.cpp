/*
 * Drives an ally by two references, Player and Enemy, with TempPlayer as the memory of the first.
 * An update first looks for an enemy, then follows if Player is set and fights if Enemy is set,
 * and takes Player back from TempPlayer when neither is left. Both modes turn the object before
 * they move it, because move_forward goes along the current facing.
 */
#include "game/creatures/player_follow.h"

#include "game/creatures/ally_attack_behaviour.h"
#include "game/creatures/creature_model.h"
#include "game/player/player_active.h"
#include "game/player/player_animation.h"
#include "game/scene/game_manager.h"
#include "platform/runtime/config_error.h"
#include "platform/runtime/world.h"

namespace pq {

void PlayerFollow::start() {
  controller = object().get_component<CharacterController>();
}

void PlayerFollow::update() {
  choose_enemy();
  if (Player) follow();
  if (Enemy) fight();
  if (!Player && !Enemy) Player = TempPlayer;
}

void PlayerFollow::choose_enemy() {
  if (!world().find_with_tag("Enemy")) return;
  // Squared distances against the plain detect distance, as allies have always chosen.
  if (GameObject* nearest =
          world().nearest_with_tag("Enemy", object().position(), EnemyDetectDistance)) {
    Enemy = nearest;
    // Clearing Player keeps follow() from running in this same update and pulling the ally away
    // from its enemy.
    Player = nullptr;
  } else if (!TempPlayer) {
    TempPlayer = Player;
  }
}

void PlayerFollow::follow() {
  GameObject* target = Player.get();
  // At most one growth a frame, and nothing here shrinks it again. From 0 with the cat 120 away
  // the range becomes 50, 100, then 150, so the ally starts turning to the cat on the third frame
  // but already moves on the first.
  if (distance(object(), *target) >= DetectDistance) DetectDistance += kDetectGrowth;
  if (distance(object(), *target) <= DetectDistance) {
    set_run(false);
    if (cat_grounded()) {
      GameObject* look = LookAtWala ? LookAtWala.get() : target;
      object().look_at(look->position());
    }
  }
  if (distance(object(), *target) >= MinDist) {
    MoveSpeed = kFollowSpeed;
    set_run(true);
    move_forward(MoveSpeed);
  } else {
    set_run(false);
  }
}

void PlayerFollow::fight() {
  GameObject* enemy = Enemy.get();
  // The choice used squared distances, so with 25 an enemy is picked up to about 5 units away but
  // pursued up to 25.
  if (distance(object(), *enemy) > EnemyDetectDistance) return;
  set_run(false);
  if (auto* cc = enemy->get_component<CharacterController>()) {
    if (cc->is_grounded()) object().look_at(enemy->position());
  } else {
    log_config_error(*this, enemy->path() + " has no CharacterController");
  }
  if (distance(object(), *enemy) >= static_cast<float>(EnemyMinDist)) {
    move_forward(SpeedTowardsEnemy);
    set_run(true);
    return;
  }
  auto* bite = object().get_component<AllyAttackBehaviour>();
  if (!bite) return log_config_error(*this, "no AllyAttackBehaviour on the ally");
  // While the bite's flag is set, neither Attack() nor the clip is started again.
  if (bite->attack) return set_run(false);
  // Bites before looking for the animation, so a missing PlayerAnimationC costs only the display.
  bite->Attack();
  auto* anim = object().get_component<PlayerAnimationC>();
  if (!anim) return log_config_error(*this, "no PlayerAnimationC on the ally");
  if (anim->attack)
    if (Animator* a = parts_.animator(*this, mainModel)) a->play(anim->attack.name);
}

void PlayerFollow::set_run(bool run) {
  parts_.set_run(*this, mainModel, run);
}

void PlayerFollow::move_forward(float speed) {
  CharacterController* cc = controller.get();
  if (!cc) return log_config_error(*this, "no CharacterController on the ally");
  cc->simple_move(object().forward() * speed);
}

// A gap anywhere in the chain ends as a null controller and a single log line. The false it
// returns only stops the turning: follow() still moves the ally along its old facing.
bool PlayerFollow::cat_grounded() {
  GameManager* gm = GameManager::Instance.get();
  auto* active = gm ? gm->object().get_component<PlayerActive>() : nullptr;
  GameObject* cat = active ? active->Player.get() : nullptr;
  auto* cc = cat ? cat->get_component<CharacterController>() : nullptr;
  if (!cc) {
    log_config_error(*this, "no cat with a CharacterController behind GameManager's PlayerActive");
    return false;
  }
  return cc->is_grounded();
}

void PlayerFollow::reflect(TypeBuilder<PlayerFollow>& t) {
  t.field("Player", &PlayerFollow::Player)
      .field("TempPlayer", &PlayerFollow::TempPlayer)
      .field("LookAtWala", &PlayerFollow::LookAtWala)
      .field("mainModel", &PlayerFollow::mainModel)
      .field("MoveSpeed", &PlayerFollow::MoveSpeed)
      .field("MinDist", &PlayerFollow::MinDist)
      .field("DetectDistance", &PlayerFollow::DetectDistance)
      .field("Enemy", &PlayerFollow::Enemy)
      .field("SpeedTowardsEnemy", &PlayerFollow::SpeedTowardsEnemy)
      .field("EnemyMinDist", &PlayerFollow::EnemyMinDist)
      .field("EnemyDetectDistance", &PlayerFollow::EnemyDetectDistance)
      .field("controller", &PlayerFollow::controller);
}

}  // namespace pq
