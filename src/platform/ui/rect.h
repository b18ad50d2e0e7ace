#pragma once
// UI rectangles: where an element sits inside its parent's rectangle, and the
// tween that moves its anchored position over a duration.
//
// Layout, in canvas units with y up: the anchor is a point of the parent's
// rectangle (0,0 bottom-left, 1,1 top-right); the element's pivot (a point of
// its own rectangle, same convention) sits at the anchor plus
// `anchored_position`; `size` is its width and height, plus `stretch` times
// the parent's (stretch 1,1 with size 0,0 fills the parent, 1,0 spans its
// width): backdrops and bars that reach the screen's edges whatever its shape.

#include <cstdint>

#include "platform/runtime/component.h"

namespace pq {

enum class Ease { Linear, Smooth };

class Rect : public Component {
  PQ_COMPONENT(Rect)
 public:
  vec2 anchor{0.5f, 0.5f};
  vec2 pivot{0.5f, 0.5f};
  vec2 anchored_position{0.0f, 0.0f};
  vec2 size{100.0f, 100.0f};
  vec2 stretch{0.0f, 0.0f};

  // Moves `anchored_position` from where it stands to `to` over `duration`
  // scaled seconds, starting with the next frame; it is exactly `to` once the
  // duration has passed. A duration of 0 or less jumps at once. A new tween
  // replaces a running one. The tween advances only while the rectangle is
  // active, like every update.
  void tween_anchored_position(vec2 to, float duration, Ease ease = Ease::Smooth);
  bool tweening() const { return tween_.running; }
  void stop_tween() { tween_.running = false; }

  void update() override;
  static void reflect(TypeBuilder<Rect>& t);

 private:
  struct Tween {
    bool running = false;
    vec2 from{0.0f};
    vec2 to{0.0f};
    float duration = 0.0f;
    float elapsed = 0.0f;
    Ease ease = Ease::Smooth;
    uint64_t start_frame = 0;
  };
  Tween tween_;
};

}  // namespace pq
