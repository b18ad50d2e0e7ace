#include "platform/ui/rect.h"

#include <algorithm>

#include "platform/runtime/world.h"

namespace pq {

void Rect::tween_anchored_position(vec2 to, float duration, Ease ease) {
  if (duration <= 0.0f) {
    anchored_position = to;
    tween_.running = false;
    return;
  }
  tween_ = Tween{true, anchored_position, to, duration, 0.0f, ease, world().time().frame()};
}

void Rect::update() {
  if (!tween_.running) return;
  // A tween started during this frame's updates waits for the next frame, so
  // its arrival does not depend on the order components update in.
  if (world().time().frame() <= tween_.start_frame) return;
  tween_.elapsed += world().time().delta_time();
  // Frame times summed in floats fall a hair short of the duration.
  if (tween_.elapsed >= tween_.duration - 1e-4f) {
    anchored_position = tween_.to;
    tween_.running = false;
    return;
  }
  float t = std::clamp(tween_.elapsed / tween_.duration, 0.0f, 1.0f);
  if (tween_.ease == Ease::Smooth) t = t * t * (3.0f - 2.0f * t);
  anchored_position = tween_.from + (tween_.to - tween_.from) * t;
}

void Rect::reflect(TypeBuilder<Rect>& t) {
  t.field("anchor", &Rect::anchor)
      .field("pivot", &Rect::pivot)
      .field("anchored_position", &Rect::anchored_position)
      .field("size", &Rect::size)
      .field("stretch", &Rect::stretch);
}

}  // namespace pq
