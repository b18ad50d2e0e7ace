#pragma once
// What the pickups and zones reach through the scene manager: the cat, its
// model and health, the quest component, the sound setting. Every lookup that
// finds nothing logs once, naming the asking component and its object, and
// returns null so the caller can stop where it stands.

#include <string>

#include "platform/runtime/component.h"

namespace pq {

class Animator;
class AudioSource;
class Button;
class GameManager;
class PlayerHealthBehaviour;
class QuestGame;

// The configured manager `GM`; null (logged) when it is not set.
GameManager* need_hub(const Component& owner, const Ref<GameManager>& GM);
// The live GameManager::Instance; null (logged) when there is none.
GameManager* live_hub(const Component& owner);
// The QuestGame on the manager's object; null (logged) when absent.
QuestGame* hub_quest(const Component& owner, GameManager& gm);
// The PlayerHealthBehaviour on the manager's Player; null (logged) when absent.
PlayerHealthBehaviour* cat_health(const Component& owner, GameManager& gm);
// Entry 0 of PlayerModel of the PlayerActive on the manager's object.
GameObject* cat_model(const Component& owner, GameManager& gm);
// Plays animator state `state` on the cat's model; false (logged) when there
// is no model or it has no Animator.
bool play_on_cat_model(const Component& owner, GameManager& gm, const std::string& state);

// Shows or hides the button's object; false (logged as `field`) when missing.
bool show_button(const Component& owner, Button* button, bool show, const char* field);
// Activates or deactivates `target`; false (logged as `field`) when missing.
bool set_object_active(const Component& owner, GameObject* target, bool active, const char* field);
// Plays the source's own clip; false (logged as `field`) when missing.
bool play_source(const Component& owner, AudioSource* source, const char* field);
// Adds `amount` to the stored "currunt_exp__bar".
void add_stored_exp(const Component& owner, float amount);

}  // namespace pq
