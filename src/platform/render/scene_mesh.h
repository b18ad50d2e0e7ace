#pragma once
// What the 3D view shows, as plain triangles in world space: every visible
// MeshRenderer, every collider and character controller, and playing
// particle effects. No GL here, so the headless build can check what the
// client would draw; the GL renderer only uploads and shades it.
//
// Mesh assets carry only a name today, so a renderer draws a unit cube (a
// unit sphere or capsule when the mesh name says so), coloured from its
// material, or from a hash of the name when the material is plain white.

#include <string_view>
#include <vector>

#include "platform/physics/shape.h"
#include "platform/runtime/math.h"

namespace pq {

class World;

struct SceneVertex {
  vec3 position;
  vec3 normal;
  vec4 color;
};

// Triangles, three vertices each; translucent ones (triggers) draw after the
// opaque ones with blending.
struct SceneMesh {
  std::vector<SceneVertex> opaque;
  std::vector<SceneVertex> translucent;
  void clear() {
    opaque.clear();
    translucent.clear();
  }
};

// Rebuilds `out` from the world as it stands now.
void build_scene_mesh(World& world, SceneMesh& out);

// Appends `part` (placed in the world) as smooth-shaded triangles.
void append_shape(const ShapePart& part, vec4 color, std::vector<SceneVertex>& out);

// A stable, fairly bright colour for a name (placeholder for texture data).
vec4 color_of_name(std::string_view name);

}  // namespace pq
