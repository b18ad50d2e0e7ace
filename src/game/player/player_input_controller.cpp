/*
 * Each update turns the stick and buttons into a speed for the PlayerMove on the same object and
 * keeps the sprint flag that PlayerAnimationC reads. The checks run in order and later ones
 * overwrite earlier ones, so their sequence decides the final speed.
 */
#include "game/player/player_input_controller.h"

#include "game/player/cat_model.h"
#include "game/player/player_move.h"
#include "platform/runtime/config_error.h"
#include "platform/runtime/world.h"

namespace pq {

namespace {
constexpr float kStickReleased = 0.02f;  // "Vertical" below this counts as no forward stick
constexpr float kSprintStick = 0.9f;     // a sprint needs the stick further forward than this
}  // namespace

void PlayerInputControllerC::start() {
  controller = Ref<CharacterController>(object().get_component<CharacterController>());
}

void PlayerInputControllerC::update() {
  PlayerMove* move = object().get_component<PlayerMove>();
  if (!move) return log_config_error(*this, "no PlayerMove on the cat");
  Input& in = world().input();
  float vertical = in.axis("Vertical");
  bool fire = in.button_down("Fire1");

  if (sprint) {
    if (in.button_up("Sprint")) {
      sprint = false;
      move->speed = kWalkSpeed;
    }
    if (sprint && (vertical < kStickReleased || fire || in.key_up(Key::LeftShift))) {
      sprint = false;
      move->speed = kSprintEndSpeed;
    }
  }
  if (fire) {
    sprint = false;
    move->speed = 0.0f;
  }
  // A sprint ended by letting the stick go gets 6 above and then 8 here in the same frame. With
  // the stick held forward, the 0 set by fire stays until the stick is released or a new sprint
  // begins.
  if (vertical < kStickReleased && !sprint) move->speed = kWalkSpeed;
  moveVertical = vertical;

  if (sprint) {
    // Written last, so a running sprint wins over the speeds set above.
    move->speed = kSprintSpeed;
  } else if (in.button_down("Sprint") && vertical > kSprintStick) {
    CharacterController* cc = controller.get();
    if (!cc) return log_config_error(*this, "no CharacterController on the cat");
    // Speed follows on the next frame, in the branch above.
    if (cc->touched_below()) sprint = true;
  }
}

void PlayerInputControllerC::reflect(TypeBuilder<PlayerInputControllerC>& t) {
  t.field("mainModel", &PlayerInputControllerC::mainModel)
      .field("sprint", &PlayerInputControllerC::sprint)
      .field("controller", &PlayerInputControllerC::controller)
      .field("moveVertical", &PlayerInputControllerC::moveVertical);
}

}  // namespace pq
