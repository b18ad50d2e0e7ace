#pragma once
// A camera: the view the client draws from its object's placement. An
// inactive camera object draws nothing; the active camera of highest depth
// is the one on screen.

#include "platform/runtime/component.h"

namespace pq {

class Camera : public Component {
  PQ_COMPONENT(Camera)
 public:
  float field_of_view = 60.0f;  // vertical, degrees
  float near_clip = 0.3f;
  float far_clip = 1000.0f;
  float depth = 0.0f;
  vec4 clear_color{0.2f, 0.3f, 0.4f, 1.0f};

  // The active, enabled camera of highest depth (the first of equals); null when none.
  static Camera* on_screen(const World& world);
  static void reflect(TypeBuilder<Camera>& t);
};

// Stands where another object stood: while `source` is active it copies its
// world position and rotation every frame; once `source` is switched off it
// stays put. On a lower-depth camera behind the play camera it keeps the
// view on the cat when the cat's death switches the play camera off.
class FollowUntilOff : public Component {
  PQ_COMPONENT(FollowUntilOff)
 public:
  ObjectRef source;

  void late_update() override;
  static void reflect(TypeBuilder<FollowUntilOff>& t);
};

}  // namespace pq
