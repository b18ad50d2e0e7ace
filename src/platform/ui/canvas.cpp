/*
 * Works out how a canvas scales to the screen and whether canvas groups let an object be pressed.
 */
#include "platform/ui/canvas.h"

#include <algorithm>

#include "platform/runtime/object.h"

namespace pq {

float Canvas::scale_for(vec2 screen) const {
  // A zero or negative side cannot give a usable ratio, so the scale stays 1.
  if (reference_size.x <= 0.0f || reference_size.y <= 0.0f) return 1.0f;
  // A 1920 by 1440 screen over 1280 by 720 gives 1.5 and 2; 1.5 wins.
  return std::min(screen.x / reference_size.x, screen.y / reference_size.y);
}

void Canvas::reflect(TypeBuilder<Canvas>& t) {
  t.field("reference_size", &Canvas::reference_size)
      .field("sort_order", &Canvas::sort_order)
      .field("world_space", &Canvas::world_space);
}

void CanvasGroup::reflect(TypeBuilder<CanvasGroup>& t) {
  t.field("interactable", &CanvasGroup::interactable).field("alpha", &CanvasGroup::alpha);
}

bool interactable_in_groups(const GameObject& object) {
  for (const GameObject* o = &object; o; o = o->parent())
    for (auto* g : o->get_components<CanvasGroup>())
      if (g->enabled() && !g->interactable) return false;
  return true;
}

}  // namespace pq
