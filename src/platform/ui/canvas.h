#pragma once
// Canvases (the roots of on-screen UI) and canvas groups.

#include <cstdint>

#include "platform/runtime/component.h"

namespace pq {

// The root of a UI tree. A screen canvas covers the whole screen and scales
// its rectangles from `reference_size` to the screen (fit: the smaller ratio
// wins). A world-space canvas (the bar over the cat) is laid out in the world
// and takes no touches.
class Canvas : public Component {
  PQ_COMPONENT(Canvas)
 public:
  vec2 reference_size{1280.0f, 720.0f};
  int32_t sort_order = 0;  // higher draws on top and is hit first
  bool world_space = false;

  // Screen pixels per canvas unit for a screen of `screen` pixels.
  float scale_for(vec2 screen) const;
  static void reflect(TypeBuilder<Canvas>& t);
};

// Switches the presses of every button and control under its object on or
// off, and fades them (alpha is for the client to draw).
class CanvasGroup : public Component {
  PQ_COMPONENT(CanvasGroup)
 public:
  bool interactable = true;
  float alpha = 1.0f;

  void set_interactable(bool on) { interactable = on; }
  static void reflect(TypeBuilder<CanvasGroup>& t);
};

// False when `object` or an ancestor carries an enabled, non-interactable
// canvas group.
bool interactable_in_groups(const GameObject& object);

}  // namespace pq
