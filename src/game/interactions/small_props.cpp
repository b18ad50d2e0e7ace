/*
 * Gives small scene objects their simple behaviour: removal after a delay, a constant spin and a
 * slide-in for a menu panel with its buttons. Most of the work is scheduled once in start; only
 * the spin runs in update.
 */
#include "game/interactions/small_props.h"

#include <string>

#include "game/interactions/hub_access.h"
#include "platform/runtime/config_error.h"
#include "platform/runtime/world.h"

namespace pq {

void deadbody_destroy::start() {
  world().destroy(&object(), kLifetime);
}

void destroy_object::start() {
  world().destroy(&object(), kLifetime);
}

void AfterSomeSeconds::start() {
  // Looked up by name, so the string must stay equal to the one registered in reflect.
  invoke("OffAfterFewSeconds", kDelay);
}

void AfterSomeSeconds::OffAfterFewSeconds() {
  world().destroy(&object());
}

void AfterSomeSeconds::reflect(TypeBuilder<AfterSomeSeconds>& t) {
  t.method("OffAfterFewSeconds", &AfterSomeSeconds::OffAfterFewSeconds);
}

void rotation::update() {
  vec3 turn{static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
  // The turn is multiplied on the right, which applies it about the object's own axes. It is a
  // fixed step per frame, not per second: y = 2 gives 120 degrees a second at 60 frames and 60 at
  // 30.
  object().set_local_rotation(object().local_rotation() * euler_degrees(turn));
}

void rotation::reflect(TypeBuilder<rotation>& t) {
  t.field("x", &rotation::x).field("y", &rotation::y).field("z", &rotation::z);
}

void UIAnim::start() {
  // All tweens start together; later buttons just take longer.
  Rect* panel = Panel.get();
  if (!panel) return log_config_error(*this, "Panel is not set");
  panel->tween_anchored_position({0.0f, 0.0f}, PanelTime);
  for (size_t i = 0; i < Button.size(); ++i) {
    Rect* button = Button[i].get();
    if (!button) {
      log_config_error(*this, "Button entry " + std::to_string(i) + " is not set");
      // Buttons before the missing entry keep sliding; those after it get no tween.
      return;
    }
    button->tween_anchored_position({0.0f, 0.0f}, ButtonTime);
    // The field itself counts up: starting from 1, three buttons take 1, 2 and 3 seconds and
    // ButtonTime is left at 4.
    ButtonTime += 1.0f;
  }
}

void UIAnim::reflect(TypeBuilder<UIAnim>& t) {
  t.field("PanelTime", &UIAnim::PanelTime)
      .field("ButtonTime", &UIAnim::ButtonTime)
      .field("Panel", &UIAnim::Panel)
      .field("Button", &UIAnim::Button);
}

}  // namespace pq
