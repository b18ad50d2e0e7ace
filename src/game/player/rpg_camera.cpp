/*
 * Yaw x and pitch y gather the look drag; late_update turns them into a rotation, places the
 * camera behind the target and steers the cat.
 */
#include "game/player/rpg_camera.h"

#include <algorithm>

#include "game/player/cat_model.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/runtime/config_error.h"
#include "platform/runtime/world.h"

namespace pq {

float RPGCamera::ClampAngle(float angle, float min, float max) {
  // With limits -10 and 70, 400 wraps to 40 and stays, while 200 is not wrapped and is cut to 70.
  if (angle < -360.0f) angle += 360.0f;
  if (angle > 360.0f) angle -= 360.0f;
  return std::clamp(angle, min, max);
}

void RPGCamera::awake() {
  vec3 e = object().euler();
  // The axes cross over: the turn about the vertical axis, e.y, is the yaw kept in x.
  x = e.y;
  y = e.x;
  // Keeps physics from turning the camera against the rotation set here.
  if (auto* body = object().get_component<RigidBody>()) body->freeze_rotation = true;
}

void RPGCamera::late_update() {
  GameObject* cat = target.get();
  if (!cat) return log_config_error(*this, "target is not set");
  Input& in = world().input();
  // One unit of drag turns 250 * 0.02 = 5 degrees; the pitch line gives 2.4.
  x += in.axis("Mouse X") * xSpeed * kDragStep;
  y -= in.axis("Mouse Y") * ySpeed * kDragStep;
  y = ClampAngle(y, yMinLimit, yMaxLimit);

  quat rotation = euler_degrees(y, x, 0.0f);
  object().set_rotation(rotation);
  if (in.axis("Horizontal") != 0.0f || in.axis("Vertical") != 0.0f)
    cat->set_rotation(euler_degrees(0.0f, x, 0.0f));

  vec3 aim = cat->position() + vec3(0.0f, targetHeight, 0.0f);
  // The side offset grows with distance: -0.15 * 4 puts the camera 0.6 to its own right.
  vec3 position = aim - rotation * vec3(targetSide, 0.0f, 1.0f) * distance;
  // Only walls pull the camera in; other things in the way are looked through.
  vec3 from = cat->position() + vec3(-targetSide, targetHeight, 0.0f);
  RaycastHit hit;
  if (PhysicsWorld::of(world()).linecast(from, position, hit))
    if (GameObject* wall = hit.object.get(); wall && wall->compare_tag("Wall"))
      position = hit.point + hit.normal * kWallGap;
  object().set_position(position);
}

void RPGCamera::reflect(TypeBuilder<RPGCamera>& t) {
  t.field("target", &RPGCamera::target)
      .field("targetHeight", &RPGCamera::targetHeight)
      .field("targetSide", &RPGCamera::targetSide)
      .field("distance", &RPGCamera::distance)
      .field("xSpeed", &RPGCamera::xSpeed)
      .field("ySpeed", &RPGCamera::ySpeed)
      .field("yMinLimit", &RPGCamera::yMinLimit)
      .field("yMaxLimit", &RPGCamera::yMaxLimit)
      .field("x", &RPGCamera::x)
      .field("y", &RPGCamera::y);
}

}  // namespace pq
