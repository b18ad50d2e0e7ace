/*
 * Fails the level when an object tagged Player enters the trigger, then halts the parent guard
 * through its Animator, Patrol and NavAgent. The GameManager is told first, so the failure is
 * reported even when the guard is incomplete.
 */
#include "game/creatures/detect_player.h"

#include "game/creatures/creature_model.h"
#include "game/creatures/patrol.h"
#include "game/scene/game_manager.h"
#include "platform/nav/nav_agent.h"
#include "platform/runtime/config_error.h"
#include "platform/runtime/world.h"

namespace pq {

void DetectPlayer::on_trigger_enter(GameObject& other) {
  if (!other.compare_tag("Player")) return;
  GameManager* gm = GameManager::Instance.get();
  if (!gm) return log_config_error(*this, "no GameManager in the scene");
  gm->ShowFailedBox();
  gm->TimeBool = false;
  GameObject* guard = object().parent();
  if (!guard) return log_config_error(*this, "the watch volume has no guard as its parent");
  if (auto* animator = guard->get_component_in_children<Animator>())
    animator->set_bool("throw", false);
  else
    log_config_error(*this, "the guard has no Animator");
  // Patrol is what hands the agent new destinations, so both are disabled. Each lookup stands
  // alone: a missing one is logged and the next still runs.
  if (auto* patrol = guard->get_component<Patrol>())
    patrol->set_enabled(false);
  else
    log_config_error(*this, "the guard has no Patrol");
  if (auto* agent = guard->get_component<NavAgent>())
    agent->set_enabled(false);
  else
    log_config_error(*this, "the guard has no NavAgent");
}

}  // namespace pq
