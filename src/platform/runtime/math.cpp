/*
 * Converts between Euler degrees, quaternions and look directions; to_euler_degrees reads its
 * angles from the matrix of the same product that euler_degrees builds.
 */
#include "platform/runtime/math.h"

#include <cmath>

namespace pq {

quat euler_degrees(vec3 d) {
  vec3 r = glm::radians(d);
  quat qx = glm::angleAxis(r.x, kRight);
  quat qy = glm::angleAxis(r.y, kUp);
  quat qz = glm::angleAxis(r.z, kForward);
  return qy * qx * qz;
}

static float wrap_degrees(float a) {
  a = std::fmod(a, 360.0f);
  // fmod keeps the sign, so -90 arrives here as -90 and leaves as 270.
  if (a < 0.0f) a += 360.0f;
  if (a >= 359.9995f || a == 0.0f) a = 0.0f;  // also turns -0 into 0 for dumps
  return a;
}

vec3 to_euler_degrees(quat q) {
  glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  // m[column][row]; the rotation is Ry * Rx * Rz.
  float sx = -m[2][1];
  // Rounding can push this just past 1, where asin gives NaN.
  sx = glm::clamp(sx, -1.0f, 1.0f);
  float x = std::asin(sx);
  float y, z;
  if (std::abs(sx) < 0.99999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Looking straight up or down, yaw and roll turn about one axis, so yaw takes both: (90, 50,
    // 20) comes back as (90, 30, 0).
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.0f;
  }
  return {wrap_degrees(glm::degrees(x)), wrap_degrees(glm::degrees(y)),
          wrap_degrees(glm::degrees(z))};
}

quat look_rotation(vec3 direction, vec3 up) {
  float len = glm::length(direction);
  if (len < 1e-6f) return quat{1, 0, 0, 0};
  vec3 f = direction / len;
  // An up along f would give a zero cross product, so another axis stands in.
  if (std::abs(glm::dot(f, glm::normalize(up))) > 0.9999f) up = std::abs(f.y) > 0.5f ? kForward : kUp;
  vec3 r = glm::normalize(glm::cross(up, f));
  vec3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);  // columns: where +X, +Y, +Z go
  return glm::normalize(glm::quat_cast(m));
}

}  // namespace pq
