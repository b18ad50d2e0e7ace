#pragma once
// Images: a sprite, a colour and a fill amount (bars). The component's
// enabled flag is the image's.

#include "platform/runtime/component.h"

namespace pq {

class Image : public Component {
  PQ_COMPONENT(Image)
 public:
  SpriteRef sprite;
  vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
  // Touches that land on an enabled image stop here (a pop-up's backdrop
  // shields the joystick behind it) and go to the nearest control at or above it.
  bool raycast_target = true;

  // Always within 0 to 1: writes outside are clamped, a NaN reads as 0.
  float fill_amount() const;
  void set_fill_amount(float amount);
  void add_fill_amount(float delta) { set_fill_amount(fill_amount_ + delta); }

  void awake() override;
  static void reflect(TypeBuilder<Image>& t);

 private:
  float fill_amount_ = 1.0f;
};

}  // namespace pq
