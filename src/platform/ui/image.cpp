#include "platform/ui/image.h"

#include <algorithm>
#include <cmath>

namespace pq {

static float clamp_fill(float amount) {
  return std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
}

// Clamped on read too: an image loaded inactive has not run awake yet.
float Image::fill_amount() const {
  return clamp_fill(fill_amount_);
}
void Image::set_fill_amount(float amount) {
  fill_amount_ = clamp_fill(amount);
}

// Scene files write the field directly; clamp what they gave.
void Image::awake() {
  set_fill_amount(fill_amount_);
}

void Image::reflect(TypeBuilder<Image>& t) {
  t.field("sprite", &Image::sprite)
      .field("color", &Image::color)
      .field("fill_amount", &Image::fill_amount_)
      .field("raycast_target", &Image::raycast_target);
}

}  // namespace pq
