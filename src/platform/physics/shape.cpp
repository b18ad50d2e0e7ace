/*
 * Places collider primitives in a parent frame, measures how far a point is from them and turns
 * them into triangles. The functions share no state; distance and meshing branch on the part's
 * kind. Meshes are appended, so one pair of buffers can gather many parts.
 */
#include "platform/physics/shape.h"

#include <algorithm>
#include <cmath>

namespace pq {

ShapePart place(const ShapePart& part, vec3 position, quat rotation) {
  ShapePart out = part;
  out.center = position + rotation * part.center;
  // Normalising keeps rounding from building up when placements are chained; sizes are copied as
  // they are, so no scale is applied.
  out.rotation = glm::normalize(rotation * part.rotation);
  return out;
}

float signed_distance(const ShapePart& part, vec3 point) {
  vec3 p = glm::inverse(part.rotation) * (point - part.center);
  switch (part.kind) {
    case ShapePart::Kind::Box: {
      // With half extents 0.5, local point (2, 0, 0) gives q (1.5, -0.5, -0.5) and distance 1.5;
      // (0.4, 0, 0) has no positive q, so the nearest face gives -0.1.
      vec3 q = glm::abs(p) - part.half_extents;
      float outside = glm::length(glm::max(q, vec3(0.0f)));
      float inside = std::min(std::max(q.x, std::max(q.y, q.z)), 0.0f);
      return outside + inside;
    }
    case ShapePart::Kind::Sphere:
      return glm::length(p) - part.radius;
    case ShapePart::Kind::Capsule: {
      // Nearest point on the axis segment, which reduces the capsule to a sphere test;
      // half_segment must not be negative, since std::clamp needs ordered bounds.
      float y = std::clamp(p.y, -part.half_segment, part.half_segment);
      return glm::length(p - vec3(0.0f, y, 0.0f)) - part.radius;
    }
  }
  return 0.0f;
}

namespace {

void box_triangles(const ShapePart& part, std::vector<float>& verts, std::vector<int>& tris) {
  // Indices start after the vertices already there: behind one box, base is 8.
  int base = static_cast<int>(verts.size() / 3);
  for (int i = 0; i < 8; ++i) {
    vec3 c{(i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f};
    vec3 w = part.center + part.rotation * (c * part.half_extents);
    verts.insert(verts.end(), {w.x, w.y, w.z});
  }
  // Faces by corner bits (x=1, y=2, z=4), wound outward.
  static constexpr int kFaces[6][4] = {{0, 4, 6, 2}, {1, 3, 7, 5}, {0, 1, 5, 4},
                                       {2, 6, 7, 3}, {0, 2, 3, 1}, {4, 5, 7, 6}};
  for (auto& f : kFaces) {
    tris.insert(tris.end(), {base + f[0], base + f[1], base + f[2]});
    tris.insert(tris.end(), {base + f[0], base + f[2], base + f[3]});
  }
}

// A coarse latitude-longitude sphere; a capsule is the same with its halves
// pulled apart along its axis.
void round_triangles(const ShapePart& part, std::vector<float>& verts, std::vector<int>& tris) {
  constexpr int kRings = 6, kSegments = 10;
  int base = static_cast<int>(verts.size() / 3);
  for (int r = 0; r <= kRings; ++r) {
    float phi = glm::pi<float>() * static_cast<float>(r) / kRings;
    for (int s = 0; s < kSegments; ++s) {
      float theta = glm::two_pi<float>() * static_cast<float>(s) / kSegments;
      vec3 n{std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta)};
      vec3 local = n * part.radius;
      // Rings 0 to 3 move up and 4 to 6 down, so the strip between rings 3 and 4 becomes the
      // capsule's side.
      if (part.kind == ShapePart::Kind::Capsule) local.y += (r <= kRings / 2 ? 1.0f : -1.0f) * part.half_segment;
      vec3 w = part.center + part.rotation * local;
      verts.insert(verts.end(), {w.x, w.y, w.z});
    }
  }
  for (int r = 0; r < kRings; ++r)
    for (int s = 0; s < kSegments; ++s) {
      // The modulo joins segment 9 back to 0, closing the ring without a duplicate seam column.
      // Each pole ring's ten vertices practically coincide, so one triangle of each quad there has
      // almost no area.
      int a = base + r * kSegments + s, b = base + r * kSegments + (s + 1) % kSegments;
      int c = a + kSegments, d = b + kSegments;
      tris.insert(tris.end(), {a, b, d});
      tris.insert(tris.end(), {a, d, c});
    }
}

}  // namespace

void append_triangles(const ShapePart& part, std::vector<float>& verts, std::vector<int>& tris) {
  if (part.kind == ShapePart::Kind::Box) box_triangles(part, verts, tris);
  else round_triangles(part, verts, tris);
}

}  // namespace pq
