#pragma once
// Collider primitives as plain geometry: what the physics world turns into
// Bullet shapes, what queries test "contains the start" against, and what the
// nav-mesh build rasterises. No Bullet types here, so it is safe anywhere.

#include <vector>

#include "platform/runtime/math.h"

namespace pq {

struct ShapePart {
  enum class Kind { Box, Sphere, Capsule };
  Kind kind = Kind::Box;
  vec3 center{0.0f};                    // in the frame the part is placed in
  quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // a capsule's axis is the part's own Y
  vec3 half_extents{0.5f};              // box
  float radius = 0.5f;                  // sphere, capsule
  float half_segment = 0.0f;            // capsule: half the distance between its cap centres
};

// The part seen from a parent frame in which its own frame sits at `position`, `rotation`.
ShapePart place(const ShapePart& part, vec3 position, quat rotation);

// Signed distance from `point` to the part's surface: negative inside.
float signed_distance(const ShapePart& part, vec3 point);

// Appends the part's surface as triangles (counter-clockwise seen from
// outside) to `verts` (xyz triples) and `tris` (index triples).
void append_triangles(const ShapePart& part, std::vector<float>& verts, std::vector<int>& tris);

}  // namespace pq
