/*
 * Turns finger events into named axes and buttons of the input layer. A control takes a finger in
 * pointer_down, ignores moves and releases that carry another pointer id, and gives the finger up
 * in pointer_up. The joystick and the button keep their last written state between events, while
 * the look area sums the drag of one frame and needs update to bring it back to zero. What awake
 * binds, on_destroy unbinds with the same names.
 */
#include "platform/ui/touch_controls.h"

#include <algorithm>

#include "platform/runtime/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect.h"

namespace pq {

namespace {

// A control takes a finger only when it has none and its groups allow it.
bool can_take(const Component& c, const std::optional<int32_t>& pointer) {
  return !pointer && interactable_in_groups(c.object());
}

// Gates `name` on the control's object being active.
void gate(Component& c, const std::string& name) {
  // The closure holds a ref and tests it for null, so the gate answers false once the ref yields
  // no object. `&c` is the owner that on_destroy hands to unbind_control.
  c.world().input().bind_control(name, &c, [object = c.object().ref()] {
    GameObject* o = object.get();
    return o && o->active_in_hierarchy();
  });
}

// Shown again after being hidden since `hidden_frame`: true when the control
// was hidden at enough polls that input read it neutral, so the finger it
// held may have lifted unseen and is let go. A shorter blink keeps it.
bool hidden_long(const Component& c, uint64_t hidden_frame) {
  // Hidden at frame 10 and shown at frame 12 gives 2; a count equal to kHiddenPolls is already
  // long.
  return c.world().time().frame() - hidden_frame >= static_cast<uint64_t>(Input::kHiddenPolls);
}

}  // namespace

// ---------------------------------------------------------------------------
// Joystick

void Joystick::awake() {
  gate(*this, horizontal);
  gate(*this, vertical);
}

void Joystick::on_destroy() {
  world().input().unbind_control(horizontal, this);
  world().input().unbind_control(vertical, this);
}

void Joystick::on_enable() {
  // The finger test comes first, so the initial hidden_frame_ of 0 means nothing until a finger is
  // held.
  if (pointer_ && hidden_long(*this, hidden_frame_)) let_go();
}

// The finger is kept here; on_enable decides its fate, once the length of the gap is known.
void Joystick::on_disable() { hidden_frame_ = world().time().frame(); }

void Joystick::pointer_down(int32_t pointer, vec2 screen_pos) {
  if (!can_take(*this, pointer_)) return;
  pointer_ = pointer;
  // Driving at once lets a touch away from the centre deflect the stick before the finger moves.
  drive(screen_pos);
}

void Joystick::pointer_move(int32_t pointer, vec2 screen_pos) {
  if (pointer_ == pointer) drive(screen_pos);
}

void Joystick::pointer_up(int32_t pointer, vec2, bool) {
  if (pointer_ == pointer) let_go();
}

void Joystick::drive(vec2 screen_pos) {
  auto* rect = object().get_component<Rect>();
  auto area = rect ? ui_of(world()).screen_rect(*rect) : std::nullopt;
  if (!area) {
    world().log().once("ui.joystick:" + object().path(),
                       "Joystick \"" + object().path() + "\": needs a Rect under a screen canvas");
    return;
  }
  float radius = std::min(area->size().x, area->size().y) * 0.5f;
  // On a 200 by 100 rectangle the radius is 50, so a finger 30 right and 40 up gives (0.6, 0.8). A
  // rectangle without area reads centred instead of dividing by zero.
  vec2 v = radius > 0.0f ? (screen_pos - area->center()) / radius : vec2(0.0f);
  float length = glm::length(v);
  if (length > 1.0f) v /= length;
  // Values past the dead zone are not rescaled: with 0.2, an offset of 0.19 reads 0 and one of 0.2
  // reads 0.2.
  if (length < dead_zone) v = vec2(0.0f);
  value = v;
  world().input().set_axis(horizontal, v.x);
  world().input().set_axis(vertical, v.y);
}

void Joystick::let_go() {
  pointer_.reset();
  value = vec2(0.0f);
  world().input().set_axis(horizontal, 0.0f);
  world().input().set_axis(vertical, 0.0f);
}

void Joystick::reflect(TypeBuilder<Joystick>& t) {
  t.field("horizontal", &Joystick::horizontal)
      .field("vertical", &Joystick::vertical)
      .field("dead_zone", &Joystick::dead_zone)
      .field("value", &Joystick::value);
}

// ---------------------------------------------------------------------------
// Look area

void LookArea::awake() {
  gate(*this, horizontal);
  gate(*this, vertical);
}

void LookArea::on_destroy() {
  world().input().unbind_control(horizontal, this);
  world().input().unbind_control(vertical, this);
}

void LookArea::write(vec2 value) {
  drag = value;
  world().input().set_axis(horizontal, value.x);
  world().input().set_axis(vertical, value.y);
}

// A frame without movement reads no drag; a frame that never had ours is
// left to other sources.
void LookArea::update() {
  // A drag made in frame 7 survives an update in frame 7; the update in frame 8 writes zero once
  // and then leaves the axes alone.
  if (wrote_ && drag_frame_ != world().time().frame()) {
    write(vec2(0.0f));
    wrote_ = false;
  }
}

void LookArea::on_disable() {
  // Unlike the joystick, the finger is dropped at once, so dragging resumes only with a new press.
  pointer_.reset();
  if (wrote_) write(vec2(0.0f));
  wrote_ = false;
}

void LookArea::pointer_down(int32_t pointer, vec2 screen_pos) {
  if (!can_take(*this, pointer_)) return;
  pointer_ = pointer;
  last_ = screen_pos;
}

void LookArea::pointer_move(int32_t pointer, vec2 screen_pos) {
  if (pointer_ != pointer) return;
  auto* rect = object().get_component<Rect>();
  float scale = rect ? ui_of(world()).scale_at(*rect) : 0.0f;
  // Dividing by the scale makes a drag count in canvas units: 30 pixels at scale 2 and sensitivity
  // 0.1 add 1.5.
  vec2 delta = scale > 0.0f ? (screen_pos - last_) / scale : vec2(0.0f);
  last_ = screen_pos;
  uint64_t frame = world().time().frame();
  // Several moves can arrive in one frame, so they add up, and an older frame's drag is left out.
  // This must run before drag_frame_ and wrote_ change, as it reads both.
  vec2 sum = (wrote_ && drag_frame_ == frame ? drag : vec2(0.0f)) + delta * sensitivity;
  drag_frame_ = frame;
  wrote_ = true;
  write(sum);
}

void LookArea::pointer_up(int32_t pointer, vec2, bool) {
  // The axes stay as they are, so movement from the frame of the release still counts until update
  // clears it.
  if (pointer_ == pointer) pointer_.reset();
}

void LookArea::reflect(TypeBuilder<LookArea>& t) {
  t.field("horizontal", &LookArea::horizontal)
      .field("vertical", &LookArea::vertical)
      .field("sensitivity", &LookArea::sensitivity)
      .field("drag", &LookArea::drag);
}

// ---------------------------------------------------------------------------
// Touch button

void TouchButton::awake() {
  gate(*this, button);
}

void TouchButton::on_destroy() {
  world().input().unbind_control(button, this);
}

void TouchButton::on_enable() {
  if (pointer_ && hidden_long(*this, hidden_frame_)) let_go();
}

void TouchButton::on_disable() { hidden_frame_ = world().time().frame(); }

void TouchButton::press() {
  // A tap needs no matching release, so `held` and the finger stay untouched.
  if (is_active_and_enabled() && interactable_in_groups(object())) world().input().tap(button);
}

void TouchButton::pointer_down(int32_t pointer, vec2) {
  if (!can_take(*this, pointer_)) return;
  pointer_ = pointer;
  held = true;
  world().input().press(button);
}

void TouchButton::pointer_up(int32_t pointer, vec2, bool) {
  if (pointer_ == pointer) let_go();
}

void TouchButton::let_go() {
  pointer_.reset();
  held = false;
  world().input().release(button);
}

void TouchButton::reflect(TypeBuilder<TouchButton>& t) {
  t.field("button", &TouchButton::button).field("held", &TouchButton::held);
}

}  // namespace pq
