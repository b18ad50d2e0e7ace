/*
 * Each frame this picks the cat's idle, walk or run animation from the forward stick, the sprint
 * flag of PlayerInputControllerC and ground contact. b_Animator chooses between two ways of
 * showing it: bool parameters on an Animator, or cross-fades on a ClipPlayer, both looked up
 * through mainModel. update sets a base state first, leaves early in the air, and on the ground
 * lets animate_animator or animate_clips decide.
 */
#include "game/player/player_animation.h"

#include "game/player/cat_model.h"
#include "game/player/player_input_controller.h"
#include "platform/physics/character_controller.h"
#include "platform/runtime/config_error.h"
#include "platform/runtime/world.h"

namespace pq {

namespace {
// The walking band is strictly between these forward stick values.
constexpr float kWalkMin = 0.01f;
constexpr float kWalkMax = 0.9f;
}  // namespace

void PlayerAnimationC::start() {
  // References left unset fall back to this object, so a cat with controller and model on one
  // object needs no wiring.
  if (!player) player = object().ref();
  if (!mainModel) mainModel = object().ref();
  AnimationSpeedSet();
}

void PlayerAnimationC::AnimationSpeedSet() {
  if (b_Animator) {
    if (Animator* a = model_animator(*this, mainModel.get())) a->speed = runMaxAnimationSpeed;
    return;
  }
  if (ClipPlayer* p = model_clip_player(*this, mainModel.get()))
    if (ClipState* s = p->state(run.name)) s->speed = runMaxAnimationSpeed;
}

void PlayerAnimationC::AnimPlay() {
  if (ClipPlayer* p = model_clip_player(*this, mainModel.get())) p->play(die.name);
}

void PlayerAnimationC::update() {
  Input& in = world().input();
  GameObject* model = mainModel.get();
  if (b_Animator && in.button_down("Fire1"))
    if (Animator* a = model_animator(*this, model)) a->set_bool("jump", false);
  // This stop comes after the Fire1 handling, so "jump" is cleared even while the time scale is 0.
  if (world().time().time_scale() == 0.0f) return;

  if (b_Animator) {
    // "run" is cleared each frame and set again below only when grounded, sprinting and past
    // kWalkMax, so it drops by itself once one of these ends.
    if (Animator* a = model_animator(*this, model)) a->set_bool("run", false);
  } else if (ClipPlayer* p = model_clip_player(*this, model)) {
    p->cross_fade(run.name);
  }
  moveVertical = in.axis("Vertical");
  moveHorizontal = in.axis("Horizontal");

  // In the air nothing changes: the clip player keeps run under the jump clip.
  GameObject* body = player.get();
  CharacterController* cc = body ? body->get_component<CharacterController>() : nullptr;
  if (!cc) return log_config_error(*this, "player has no CharacterController");
  if (!cc->touched_below()) return;

  // Without an input component sprinting counts as false, and a fully pushed stick walks.
  auto* input = object().get_component<PlayerInputControllerC>();
  bool sprinting = input && input->sprint;
  if (b_Animator)
    animate_animator(moveVertical, sprinting);
  else
    animate_clips(moveVertical, sprinting);
}

void PlayerAnimationC::animate_animator(float v, bool sprinting) {
  Animator* a = model_animator(*this, mainModel.get());
  if (!a) return;
  if (v > kWalkMin && v < kWalkMax) {
    a->set_bool("walk", true);
  } else if (v > kWalkMax) {
    // "walk" is never cleared while running.
    a->set_bool(sprinting ? "run" : "walk", true);
  } else {
    // Backward movement walks too: -0.5 is below -0.01 and sets the flag, while 0.005 clears it.
    a->set_bool("walk", v < -kWalkMin);
  }
  // Sleep needs a stick at exactly 0; a drift of 0.005 shows neither walk nor sleep.
  a->set_bool("sleep", v == 0.0f);
}

void PlayerAnimationC::animate_clips(float v, bool sprinting) {
  ClipPlayer* p = model_clip_player(*this, mainModel.get());
  if (!p) return;
  // The clip path has no backward case: -0.5 fails both tests and fades to idle.
  if (v > kWalkMin && v < kWalkMax)
    p->cross_fade(walk.name);
  else if (v > kWalkMax)
    p->cross_fade(sprinting ? run.name : walk.name);
  else
    p->cross_fade(idle.name);
}

void PlayerAnimationC::reflect(TypeBuilder<PlayerAnimationC>& t) {
  t.field("b_Animator", &PlayerAnimationC::b_Animator)
      .field("runMaxAnimationSpeed", &PlayerAnimationC::runMaxAnimationSpeed)
      .field("player", &PlayerAnimationC::player)
      .field("mainModel", &PlayerAnimationC::mainModel)
      .field("idle", &PlayerAnimationC::idle)
      .field("walk", &PlayerAnimationC::walk)
      .field("run", &PlayerAnimationC::run)
      .field("jump", &PlayerAnimationC::jump)
      .field("die", &PlayerAnimationC::die)
      .field("attack", &PlayerAnimationC::attack)
      .field("specialAttack", &PlayerAnimationC::specialAttack)
      .field("moveVertical", &PlayerAnimationC::moveVertical)
      .field("moveHorizontal", &PlayerAnimationC::moveHorizontal)
      .method("AnimationSpeedSet", &PlayerAnimationC::AnimationSpeedSet)
      .method("AnimPlay", &PlayerAnimationC::AnimPlay);
}

}  // namespace pq
