/*
 * Reacts to the cat entering coins and bumpable props. Both handlers check the tag, do their own
 * effect, and reach the quest through the GameManager, so a missing manager or quest stops only
 * the steps that depend on it. ScoreProp holds the whole prop behaviour, and its subclasses supply
 * just the quest code.
 */
#include "game/interactions/coins.h"

#include "game/core/keys.h"
#include "game/core/respawn.h"
#include "game/core/settings.h"
#include "game/interactions/hub_access.h"
#include "game/quest/quest_game.h"
#include "game/scene/game_manager.h"
#include "platform/physics/rigid_body.h"
#include "platform/runtime/config_error.h"
#include "platform/runtime/world.h"
#include "platform/store/store.h"

namespace pq {

// ---------------------------------------------------------------------------
// Coins

void coins::update() {
  // Per frame, not per second: the spin follows the frame rate.
  static const quat kSpin = euler_degrees({0.0f, kSpinPerFrame, 0.0f});
  // At 60 frames a second this is 120 degrees a second, a full turn in 180 frames.
  object().set_local_rotation(object().local_rotation() * kSpin);
}

void coins::on_trigger_enter(GameObject& other) {
  if (!other.compare_tag("Player")) return;
  GameManager* gm = live_hub(*this);
  if (!gm) return;
  // The sound is display: without it the coin is still collected.
  if (sound_on(world())) play_source(*this, gm->coin.get(), "GameManager.coin");
  // A balance of 90 becomes 100 and is stored before the quest is asked for, so a missing quest
  // skips only the report; the coin still moves on.
  gm->T_Score += kValue;
  world().store().set_int(keys::TotalMoney, gm->T_Score);
  if (QuestGame* quest = hub_quest(*this, *gm)) quest->RemaningFood(food_code::coin);
  respawn_pickup(*this, gm->coin_no_of_position, gm->coin_Currunt_pos, "GameManager.coin_no_of_position");
}

// ---------------------------------------------------------------------------
// Score props

void ScoreProp::on_trigger_enter(GameObject& other) {
  if (!other.compare_tag("Player")) return;
  auto* body = object().get_component<RigidBody>();
  if (!body) return log_config_error(*this, "no RigidBody on the prop");
  // Along the prop's own facing, whatever side the cat came from.
  body->add_impulse({0.0f, 0.0f, ForcePower}, Space::Self);
  // The push has already been given: with the flag set the prop still moves but earns nothing.
  if (ScoreRemanings) return;
  GameManager* gm = live_hub(*this);
  if (!gm) return;
  QuestGame* quest = hub_quest(*this, *gm);
  if (!quest) return;
  quest->RemaningScore(ScoreAdd, quest_code());
  if (sound_on(world())) play_source(*this, gm->health_pick.get(), "GameManager.health_pick");
}

int32_t AddForce::quest_code() const {
  return points_code::football;
}
int32_t AddForce_for_destruction::quest_code() const {
  return points_code::house;
}

}  // namespace pq
