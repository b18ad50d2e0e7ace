/*
 * Each update builds a velocity from the stick and speed while the cat is grounded, or replaces it
 * with the jump velocity, then applies gravity and moves the CharacterController. moveDirection
 * lives on between frames, which is what carries the cat through the air.
 */
#include "game/player/player_move.h"

#include "game/player/cat_model.h"
#include "game/player/player_animation.h"
#include "platform/runtime/config_error.h"
#include "platform/runtime/world.h"

namespace pq {

namespace {
// A jump in the cat's frame: straight up, a little forward, no speed factor.
constexpr vec3 kJumpVelocity{0.0f, 40.0f, 3.0f};
}  // namespace

void PlayerMove::start() {
  controller = Ref<CharacterController>(object().get_component<CharacterController>());
}

void PlayerMove::update() {
  CharacterController* cc = controller.get();
  if (!cc) return log_config_error(*this, "no CharacterController on the cat");
  Input& in = world().input();

  // In the air the last grounded velocity carries on; input waits for landing.
  if (cc->is_grounded()) {
    vec3 stick{in.axis("Horizontal"), 0.0f, in.axis("Vertical")};
    // Overwriting the whole vector on the ground also drops the fall speed gathered so far.
    moveDirection = object().transform_direction(stick) * speed;
    if (in.button("Jump") && cc->is_grounded()) {
      moveDirection = object().transform_direction(kJumpVelocity);
      if (auto* anim = object().get_component<PlayerAnimationC>())
        play_action_clip(*this, anim->mainModel.get(), b_Animator, anim->jump);
      else
        log_config_error(*this, "no PlayerAnimationC on the cat for the jump clip");
    }
  }
  float dt = world().time().delta_time();
  // Gravity changes the velocity and the move scales it by time: at 0.02 s a jump's 40 becomes
  // 39.6, and the cat rises 0.792 units.
  moveDirection.y -= gravity * dt;
  cc->move(moveDirection * dt);
}

void PlayerMove::reflect(TypeBuilder<PlayerMove>& t) {
  t.field("b_Animator", &PlayerMove::b_Animator)
      .field("speed", &PlayerMove::speed)
      .field("gravity", &PlayerMove::gravity)
      .field("moveDirection", &PlayerMove::moveDirection)
      .field("controller", &PlayerMove::controller);
}

}  // namespace pq
