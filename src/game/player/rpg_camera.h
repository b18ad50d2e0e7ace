#pragma once
// RPGCamera: orbits the gameplay camera behind the cat, turned by the look
// drag, pulled in by walls tagged "Wall". While the joystick is off centre the
// cat takes the camera's yaw: that is how the cat steers.

#include "platform/runtime/component.h"

namespace pq {

class RPGCamera : public Component {
  PQ_COMPONENT(RPGCamera)
 public:
  // The drag scale is this fixed step, not the frame time.
  static constexpr float kDragStep = 0.02f;
  static constexpr float kWallGap = 0.1f;

  ObjectRef target;
  float targetHeight = 1.2f;
  float targetSide = -0.15f;
  float distance = 4.0f;
  float xSpeed = 250.0f;
  float ySpeed = 120.0f;
  float yMinLimit = -10.0f;
  float yMaxLimit = 70.0f;
  float x = 20.0f;  // yaw, degrees; not wrapped
  float y = 0.0f;   // pitch, degrees

  // Wraps once below -360 or above 360, then clamps to [min, max].
  static float ClampAngle(float angle, float min, float max);

  void awake() override;
  void late_update() override;
  static void reflect(TypeBuilder<RPGCamera>& t);
};

}  // namespace pq
