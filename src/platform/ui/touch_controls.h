#pragma once
// The on-screen touch controls: UI objects that feed the input layer by name.
// Each binds its names to its object (Input::bind_control) when first
// active, so a hidden control reads neutral whatever drives the name, and
// each writes its names only while a finger drives it, plus once to neutral
// when that finger lets go: scripted and keyboard sources keep working
// alongside.
//
// Names bind the first time the control's object is active (its awake): a
// control that has never been shown does not gate its names yet.

#include <optional>
#include <string>

#include "platform/runtime/component.h"
#include "platform/runtime/pressable.h"
#include "platform/ui/ui.h"

namespace pq {

// A stick: the finger's offset from the rectangle's centre over half its
// smaller side, clamped to unit length, as two axes (right and up positive).
class Joystick : public Component, public PointerTarget {
  PQ_COMPONENT(Joystick)
 public:
  std::string horizontal = "Horizontal";
  std::string vertical = "Vertical";
  float dead_zone = 0.0f;  // offsets shorter than this (0..1) read as centred
  vec2 value{0.0f};        // what it writes now; the client draws the knob here

  void awake() override;
  void on_enable() override;
  void on_disable() override;
  void on_destroy() override;
  void pointer_down(int32_t pointer, vec2 screen_pos) override;
  void pointer_move(int32_t pointer, vec2 screen_pos) override;
  void pointer_up(int32_t pointer, vec2 screen_pos, bool inside) override;
  static void reflect(TypeBuilder<Joystick>& t);

 private:
  void drive(vec2 screen_pos);
  void let_go();
  std::optional<int32_t> pointer_;
  uint64_t hidden_frame_ = 0;
};

// A look area: the finger's drag since the last frame, in canvas units times
// `sensitivity`, as two axes for that one frame.
class LookArea : public Component, public PointerTarget {
  PQ_COMPONENT(LookArea)
 public:
  std::string horizontal = "Mouse X";
  std::string vertical = "Mouse Y";
  float sensitivity = 0.1f;
  vec2 drag{0.0f};  // what it wrote for the current frame

  void awake() override;
  void update() override;
  void on_disable() override;
  void on_destroy() override;
  void pointer_down(int32_t pointer, vec2 screen_pos) override;
  void pointer_move(int32_t pointer, vec2 screen_pos) override;
  void pointer_up(int32_t pointer, vec2 screen_pos, bool inside) override;
  static void reflect(TypeBuilder<LookArea>& t);

 private:
  void write(vec2 value);
  std::optional<int32_t> pointer_;
  vec2 last_{0.0f};
  uint64_t drag_frame_ = 0;
  bool wrote_ = false;
};

// A button of the input layer ("Jump", "Fire1", "Sprint"...): down while a
// finger holds it, up when it lets go. The simulator's click taps it.
class TouchButton : public Component, public PointerTarget, public Pressable {
  PQ_COMPONENT(TouchButton)
 public:
  std::string button = "Jump";
  bool held = false;

  void press() override;
  void awake() override;
  void on_enable() override;
  void on_disable() override;
  void on_destroy() override;
  void pointer_down(int32_t pointer, vec2 screen_pos) override;
  void pointer_up(int32_t pointer, vec2 screen_pos, bool inside) override;
  static void reflect(TypeBuilder<TouchButton>& t);

 private:
  void let_go();
  std::optional<int32_t> pointer_;
  uint64_t hidden_frame_ = 0;
};

}  // namespace pq
