#pragma once
// AttackBehaviour: the cat's bite ("Fire1") and special attack ("Fire2").
// The bite lands 0.6 s after the press with a sphere sweep from where the cat
// is then; the special attack spawns SpecialMele 1.2 s after the press and
// swaps its button out for 7 s.

#include "platform/runtime/component.h"

namespace pq {

class AttackBehaviour : public Component {
  PQ_COMPONENT(AttackBehaviour)
 public:
  static constexpr float kBiteDelay = 0.6f;
  static constexpr float kBiteRaise = 0.3f;
  static constexpr float kSpecialDelay = 1.2f;
  static constexpr float kSpecialRaise = 0.4f;
  static constexpr float kSpecialButtonSeconds = 7.0f;
  // Indices in GameManager::CfppButtons.
  static constexpr size_t kSpecialButton = 3;
  static constexpr size_t kSpecialWaitButton = 4;

  bool b_Animator = false;
  int32_t hitRange = 1;
  bool attack = false;  // an attack is under way; none starts meanwhile
  float attackwait = 0.0f;
  int32_t attackDamage = 0;
  ObjectRef SpecialMele;
  AudioClipRef Attacksound, SpecialSound;

  void update() override;

  void Attack();
  void SpecialAttack();
  void AttackWait();
  void AttackHitWait();
  void MeleeBullet();
  void OnAttackButton();
  void ShowGameGUI();
  static void reflect(TypeBuilder<AttackBehaviour>& t);

 private:
  void play_clip(const AnimationClipRef& clip);
  void play_sound(const AudioClipRef& clip);
  void swap_special_button(bool special_shown);
};

}  // namespace pq
