/*
 * Turns two buttons into timed attacks. A press plays its clip, sets the shared attack flag and
 * queues the later steps by name with invoke: the hit or the spawn, the interface changes, and
 * AttackWait, which clears the flag. While the flag is set, update ignores both buttons. The
 * queued steps run independently of one another, so each looks up the components it needs when its
 * time comes.
 */
#include "game/player/attack_behaviour.h"

#include "game/core/keys.h"
#include "game/core/settings.h"
#include "game/creatures/health_behaviour.h"
#include "game/player/cat_model.h"
#include "game/player/player_animation.h"
#include "game/scene/game_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/physics_world.h"
#include "platform/runtime/config_error.h"
#include "platform/runtime/world.h"
#include "platform/store/store.h"

namespace pq {

// ---------------------------------------------------------------------------
// Buttons

void AttackBehaviour::update() {
  Input& in = world().input();
  // A missing PlayerAnimationC costs just the clip; the attack itself still goes ahead.
  auto* anim = object().get_component<PlayerAnimationC>();
  if (in.button_down("Fire1") && !attack) {
    if (anim) play_clip(anim->attack);
    if (sound_on(world())) play_sound(Attacksound);
    Attack();
  }
  // A bite started above blocks the special attack of the same frame.
  if (in.button_down("Fire2") && !attack) {
    if (anim) play_clip(anim->specialAttack);
    // Puts the waiting button in place at once; OnAttackButton swaps it back later.
    swap_special_button(false);
    SpecialAttack();
  }
}

// ---------------------------------------------------------------------------
// Operations

void AttackBehaviour::Attack() {
  // The flag and both timers are set before the GameManager check, so without a manager the bite
  // still lands and the flag still clears.
  attack = true;
  // The strings name methods registered in reflect, so a rename has to be made in both places.
  invoke("AttackWait", attackwait);
  invoke("AttackHitWait", kBiteDelay);
  GameManager* gm = GameManager::Instance.get();
  if (!gm) return log_config_error(*this, "no GameManager in the scene");
  gm->HideGameGUI();
  // Queued after the hide, so the joystick is switched back on almost at once, 0.001 s later.
  invoke("ShowGameGUI", 0.001f);
}

void AttackBehaviour::SpecialAttack() {
  // The three timers are separate. With attackwait at 1.0, the flag clears at 1.0 s, the spawn
  // follows at 1.2 s and the button returns at 7 s.
  attack = true;
  invoke("AttackWait", attackwait);
  invoke("MeleeBullet", kSpecialDelay);
  invoke("OnAttackButton", kSpecialButtonSeconds);
}

void AttackBehaviour::AttackWait() {
  attack = false;
}

void AttackBehaviour::AttackHitWait() {
  auto* cc = object().get_component<CharacterController>();
  if (!cc) return log_config_error(*this, "no CharacterController on the cat");
  // A cat at (2, 0, 5) sweeps from (2, 0.3, 5) along its current forward direction, with the
  // radius of its controller. A hitRange of 1 gives a sweep 1 unit long.
  vec3 origin = object().position() + vec3(0.0f, kBiteRaise, 0.0f);
  RaycastHit hit;
  if (!PhysicsWorld::of(world()).sphere_cast(origin, cc->radius, object().forward(),
                                             static_cast<float>(hitRange), hit))
    return;
  // Only the first thing met counts: anything else in front shields the prey.
  GameObject* prey = hit.object.get();
  // Covers both a hit without a live object and one on something not tagged Enemy; neither is an
  // error, so nothing is logged.
  if (!prey || !prey->compare_tag("Enemy")) return;
  auto* health = prey->get_component<HealthBehaviour>();
  if (!health)
    return log_config_error(*this, "Enemy " + prey->path() + " has no HealthBehaviour");
  health->TakeDamage(attackDamage);
}

void AttackBehaviour::MeleeBullet() {
  play_sound(SpecialSound);  // whatever the sound setting
  GameObject* source = SpecialMele.get();
  if (!source) return log_config_error(*this, "SpecialMele is not set");
  // The copy takes the cat's position and rotation at this moment, not those at the press, and
  // starts 0.4 above the cat's position.
  world().instantiate(*source, object().position() + vec3(0.0f, kSpecialRaise, 0.0f),
                      object().rotation());
}

void AttackBehaviour::OnAttackButton() {
  swap_special_button(true);
}

void AttackBehaviour::ShowGameGUI() {
  GameManager* gm = GameManager::Instance.get();
  // A missing manager and an unset Joystick both end up as null, so one check and one message
  // cover them.
  GameObject* joystick = gm ? gm->Joystick.get() : nullptr;
  if (!joystick) return log_config_error(*this, "no GameManager Joystick to show");
  joystick->set_active(true);
}

// ---------------------------------------------------------------------------
// Helpers

void AttackBehaviour::play_clip(const AnimationClipRef& clip) {
  auto* anim = object().get_component<PlayerAnimationC>();
  // A null model is passed on deliberately: play_action_clip reports it through the same path as a
  // missing back-end.
  play_action_clip(*this, anim ? anim->mainModel.get() : nullptr, b_Animator, clip);
}

void AttackBehaviour::play_sound(const AudioClipRef& clip) {
  auto* source = object().get_component<AudioSource>();
  if (!source) return log_config_error(*this, "no AudioSource on the cat");
  source->play_one_shot(clip, 1.0f);
}

void AttackBehaviour::swap_special_button(bool special_shown) {
  GameManager* gm = GameManager::Instance.get();
  if (!gm) return log_config_error(*this, "no GameManager in the scene");
  const auto& buttons = gm->CfppButtons;
  // The size is compared before indexing. With four entries, index 3 is read but index 4 yields
  // null, and the check below rejects the pair.
  GameObject* special = kSpecialButton < buttons.size() ? buttons[kSpecialButton].get() : nullptr;
  GameObject* wait =
      kSpecialWaitButton < buttons.size() ? buttons[kSpecialWaitButton].get() : nullptr;
  // Both buttons are resolved before either is changed, so a faulty list cannot leave the swap
  // half done.
  if (!special || !wait)
    return log_config_error(*this, "GameManager CfppButtons lacks entries 3 and 4");
  special->set_active(special_shown);
  wait->set_active(!special_shown);
}

// Includes the methods that invoke reaches by name, along with the two that start an attack.
void AttackBehaviour::reflect(TypeBuilder<AttackBehaviour>& t) {
  t.field("b_Animator", &AttackBehaviour::b_Animator)
      .field("hitRange", &AttackBehaviour::hitRange)
      .field("attack", &AttackBehaviour::attack)
      .field("attackwait", &AttackBehaviour::attackwait)
      .field("attackDamage", &AttackBehaviour::attackDamage)
      .field("SpecialMele", &AttackBehaviour::SpecialMele)
      .field("Attacksound", &AttackBehaviour::Attacksound)
      .field("SpecialSound", &AttackBehaviour::SpecialSound)
      .method("Attack", &AttackBehaviour::Attack)
      .method("SpecialAttack", &AttackBehaviour::SpecialAttack)
      .method("AttackWait", &AttackBehaviour::AttackWait)
      .method("AttackHitWait", &AttackBehaviour::AttackHitWait)
      .method("MeleeBullet", &AttackBehaviour::MeleeBullet)
      .method("OnAttackButton", &AttackBehaviour::OnAttackButton)
      .method("ShowGameGUI", &AttackBehaviour::ShowGameGUI);
}

}  // namespace pq
