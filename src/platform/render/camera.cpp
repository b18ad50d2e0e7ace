/*
 * Picks the camera to draw from by scanning the world's cameras, lets one object take over
 * another's placement, and registers both components' fields by name.
 */
#include "platform/render/camera.h"

#include "platform/runtime/world.h"

namespace pq {

Camera* Camera::on_screen(const World& world) {
  Camera* best = nullptr;
  // Strictly greater, so with depths 0, 2, 2 the first 2 wins and its equal does not replace it.
  for (Camera* c : world.find_objects_of_type<Camera>())
    if (c->enabled() && (!best || c->depth > best->depth)) best = c;
  return best;
}

void FollowUntilOff::late_update() {
  GameObject* s = source.get();
  if (!s || !s->active_in_hierarchy()) return;
  object().set_position(s->position());
  object().set_rotation(s->rotation());
}

void FollowUntilOff::reflect(TypeBuilder<FollowUntilOff>& t) { t.field("source", &FollowUntilOff::source); }

void Camera::reflect(TypeBuilder<Camera>& t) {
  t.field("field_of_view", &Camera::field_of_view)
      .field("near_clip", &Camera::near_clip)
      .field("far_clip", &Camera::far_clip)
      .field("depth", &Camera::depth)
      .field("clear_color", &Camera::clear_color);
}

}  // namespace pq
