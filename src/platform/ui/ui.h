#pragma once
// The UI service of a world: the screen, where rectangles land on it, what a
// touch hits, and the pointer API the device layer (SDL touch and mouse in the
// client) and the simulator feed.
//
// Screen positions are pixels with the origin at the bottom-left and y up,
// like canvas units; the client flips the device's y. Feed pointer events from
// World::input_poll, so that presses they make count in that frame.
//
// A pointer that goes down on an element belongs to the nearest control at or
// above the element that was hit (a button, the joystick, the look area, a
// touch button) until it goes up. An element that is hidden meanwhile loses it.

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "platform/runtime/handle.h"
#include "platform/runtime/math.h"

namespace pq {

class Component;
class GameObject;
class Rect;
class World;

struct ScreenRect {
  vec2 min{0.0f};
  vec2 max{0.0f};
  bool contains(vec2 p) const {
    return p.x >= min.x && p.y >= min.y && p.x <= max.x && p.y <= max.y;
  }
  vec2 center() const { return (min + max) * 0.5f; }
  vec2 size() const { return max - min; }
};

// An object of a screen canvas and where it lands.
struct PlacedObject {
  GameObject* object = nullptr;
  ScreenRect rect;
  float scale = 0.0f;  // screen pixels per canvas unit
};

// A UI element that takes pointers (implemented by buttons and touch controls).
class PointerTarget {
 public:
  virtual ~PointerTarget() = default;
  // The pointer went down on this element; it is this element's until up.
  virtual void pointer_down(int32_t pointer, vec2 screen_pos) = 0;
  virtual void pointer_move(int32_t /*pointer*/, vec2 /*screen_pos*/) {}
  // The pointer went up; `inside` is whether it was over this element's rectangle.
  virtual void pointer_up(int32_t /*pointer*/, vec2 /*screen_pos*/, bool /*inside*/) {}
};

class Ui {
 public:
  explicit Ui(World& world) : world_(world) {}

  // --- screen --------------------------------------------------------------
  void set_screen_size(vec2 pixels) { screen_ = pixels; }
  vec2 screen_size() const { return screen_; }

  // Where `rect` lands on the screen, in pixels; none when it is not under a
  // screen canvas. Objects without a Rect between take their parent's rectangle.
  std::optional<ScreenRect> screen_rect(const Rect& rect) const;
  std::optional<ScreenRect> screen_rect(const GameObject& object) const;
  // Screen pixels per canvas unit at `rect`; 0 when not under a screen canvas.
  float scale_at(const Rect& rect) const;

  // The top-most active element under `screen_pos` that takes touches (an
  // enabled image that is a raycast target, or a control), searching active
  // screen canvases from the highest sort order down and, within a canvas,
  // later siblings and children before earlier ones (they draw on top).
  // Null when nothing is hit.
  GameObject* hit_test(vec2 screen_pos) const;
  // Every active object of the active screen canvases in drawing order
  // (canvases by sort order, parents before children, earlier siblings first):
  // the later of two overlapping objects is drawn on top and hit first.
  std::vector<PlacedObject> placed() const;
  // Whether `object` takes touches: an enabled image that is a raycast target,
  // or an enabled control.
  static bool takes_touches(const GameObject& object);

  // --- pointers --------------------------------------------------------------
  // `pointer` identifies a finger (or the mouse); a down on a pointer that is
  // still down ends the old press first.
  void pointer_down(int32_t pointer, vec2 screen_pos);
  void pointer_move(int32_t pointer, vec2 screen_pos);
  void pointer_up(int32_t pointer, vec2 screen_pos);

 private:
  struct Frame {
    ScreenRect rect;
    float scale = 0.0f;
  };
  std::optional<Frame> frame_of(const GameObject& object) const;
  PointerTarget* owner_of(int32_t pointer, Component** component);

  World& world_;
  vec2 screen_{1280.0f, 720.0f};
  std::map<int32_t, Ref<Component>> owners_;
};

// The world's UI service, made on first use.
Ui& ui_of(World& world);

// The PointerTarget component at or above `object` that takes pointers now:
// enabled, active, null when none.
Component* pointer_target_at(GameObject* object);

}  // namespace pq
