#pragma once
// PlayerAnimationC: which locomotion animation the cat model shows, and the
// clip slots other components play from (jump, attack, special attack).

#include "platform/runtime/component.h"

namespace pq {

class PlayerAnimationC : public Component {
  PQ_COMPONENT(PlayerAnimationC)
 public:
  bool b_Animator = false;
  float runMaxAnimationSpeed = 1.0f;
  ObjectRef player;     // whose character controller says whether the cat is on the ground
  ObjectRef mainModel;  // the animated model; PlayerActive sets it
  AnimationClipRef idle, walk, run, jump, die, attack, specialAttack;
  float moveVertical = 0.0f;
  float moveHorizontal = 0.0f;

  void start() override;
  void update() override;

  // Applies runMaxAnimationSpeed: the animator's overall speed, or the run clip's speed.
  void AnimationSpeedSet();
  // Plays the die clip on the model's clip player.
  void AnimPlay();
  static void reflect(TypeBuilder<PlayerAnimationC>& t);

 private:
  void animate_animator(float v, bool sprinting);
  void animate_clips(float v, bool sprinting);
};

}  // namespace pq
