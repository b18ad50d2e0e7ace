/*
 * Resolves the scene objects that interactions share and turns each missing one into a logged
 * error plus a null or false result. Lookups start from a GameManager, either a configured
 * reference or the live instance, and go on to components on its object or on its Player. The
 * action helpers build on these lookups, so callers can chain them and need only test the result.
 */
#include "game/interactions/hub_access.h"

#include "game/core/keys.h"
#include "game/player/player_active.h"
#include "game/player/player_health_behaviour.h"
#include "game/quest/quest_game.h"
#include "game/scene/game_manager.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/runtime/config_error.h"
#include "platform/runtime/world.h"
#include "platform/store/store.h"
#include "platform/ui/button.h"

namespace pq {

GameManager* need_hub(const Component& owner, const Ref<GameManager>& GM) {
  GameManager* gm = GM.get();
  if (!gm) log_config_error(owner, "GM is not set");
  return gm;
}

GameManager* live_hub(const Component& owner) {
  GameManager* gm = GameManager::Instance.get();
  if (!gm) log_config_error(owner, "no GameManager in the scene");
  return gm;
}

QuestGame* hub_quest(const Component& owner, GameManager& gm) {
  auto* quest = gm.object().get_component<QuestGame>();
  if (!quest) log_config_error(owner, "no QuestGame on the GameManager's object");
  return quest;
}

// An unset Player and a Player without the component give the same message and the same null.
PlayerHealthBehaviour* cat_health(const Component& owner, GameManager& gm) {
  auto* health = gm.Player ? gm.Player->get_component<PlayerHealthBehaviour>() : nullptr;
  if (!health) log_config_error(owner, "GameManager's Player has no PlayerHealthBehaviour");
  return health;
}

GameObject* cat_model(const Component& owner, GameManager& gm) {
  auto* active = gm.object().get_component<PlayerActive>();
  // The list is tested before entry 0 is read; a missing PlayerActive, an empty list and an unset
  // entry all end as null.
  GameObject* model =
      active && !active->PlayerModel.empty() ? active->PlayerModel[0].get() : nullptr;
  if (!model)
    log_config_error(owner, "no PlayerActive with a PlayerModel entry 0 on the GameManager's object");
  return model;
}

// A missing model is already logged by cat_model, so only the missing Animator is reported here.
bool play_on_cat_model(const Component& owner, GameManager& gm, const std::string& state) {
  GameObject* model = cat_model(owner, gm);
  if (!model) return false;
  auto* animator = model->get_component<Animator>();
  if (!animator) {
    log_config_error(owner, "the cat model " + model->path() + " has no Animator");
    return false;
  }
  animator->play(state);
  return true;
}

bool show_button(const Component& owner, Button* button, bool show, const char* field) {
  // A null button is passed on as a null target, which leaves the logging under `field` to
  // set_object_active.
  return set_object_active(owner, button ? &button->object() : nullptr, show, field);
}

bool set_object_active(const Component& owner, GameObject* target, bool active, const char* field) {
  if (!target) {
    log_config_error(owner, std::string(field) + " is not set");
    return false;
  }
  target->set_active(active);
  return true;
}

bool play_source(const Component& owner, AudioSource* source, const char* field) {
  if (!source) {
    log_config_error(owner, std::string(field) + " is not set");
    return false;
  }
  source->play();
  return true;
}

void add_stored_exp(const Component& owner, float amount) {
  Store& store = owner.world().store();
  // Read, add and write back with no cap: a stored 0.95 plus 0.1 is written as 1.05.
  store.set_float(keys::currunt_exp__bar, store.get_float(keys::currunt_exp__bar) + amount);
}

}  // namespace pq
