#pragma once
// A navigation mesh built with Recast from triangles, searched with Detour.
// Building touches nothing shared, so it runs on a loader thread; searching
// is main thread only.

#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/math.h"

namespace pq {

struct NavGeometry {
  std::vector<float> verts;  // xyz triples
  std::vector<int> tris;     // index triples
  bool empty() const { return tris.empty(); }
};

// One agent size for the whole mesh: the cat's creatures are all small.
struct NavSettings {
  float cell_size = 0.2f;
  float cell_height = 0.1f;
  float agent_height = 1.0f;
  float agent_radius = 0.3f;
  float agent_max_climb = 0.4f;
  float agent_max_slope = 45.0f;  // degrees
};

class NavMesh {
 public:
  ~NavMesh();
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  // Null with `error` when the geometry is empty or Recast cannot build it.
  static std::unique_ptr<NavMesh> build(const NavGeometry& geometry, const NavSettings& settings,
                                        std::string& error);

  // The straight path's corners from `from` to `to`, both ends included; when
  // `to` cannot be reached it ends at the nearest reachable point. False when
  // either end is not near the mesh.
  bool find_path(vec3 from, vec3 to, std::vector<vec3>& corners) const;
  // The mesh's surface height under (or near) `point`; false off the mesh.
  bool height_at(vec3 point, float& height) const;
  int polygon_count() const;

 private:
  struct Impl;
  explicit NavMesh(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace pq
