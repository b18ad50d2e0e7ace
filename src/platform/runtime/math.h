#pragma once
// Math types and the engine's conventions: Y up, +Z forward, +X right.
// Euler angles are degrees, applied Z, then X, then Y (yaw last).

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace pq {

using vec2 = glm::vec2;
using vec3 = glm::vec3;
using vec4 = glm::vec4;
using quat = glm::quat;

inline constexpr vec3 kForward{0.0f, 0.0f, 1.0f};
inline constexpr vec3 kRight{1.0f, 0.0f, 0.0f};
inline constexpr vec3 kUp{0.0f, 1.0f, 0.0f};

quat euler_degrees(vec3 degrees);
inline quat euler_degrees(float x, float y, float z) { return euler_degrees(vec3{x, y, z}); }
// Inverse of euler_degrees, each angle in [0, 360).
vec3 to_euler_degrees(quat q);

// Rotation that looks along `direction` with `up` as up; identity for a zero direction.
quat look_rotation(vec3 direction, vec3 up = kUp);

}  // namespace pq
