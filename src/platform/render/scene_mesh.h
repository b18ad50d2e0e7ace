#pragma once
// What the 3D view shows, as plain triangles in world space: visible
// MeshRenderers that have no model data, and, in the debug view only, every
// collider, trigger and character controller; and as camera-facing sprites
// the sparks of playing particle effects, and whatever sprites the layers above
// add (world-space canvases: ui/world_canvas.h). No GL here, so the headless
// build can check what the client would draw; the GL renderer only uploads
// and shades it (and draws the renderers it has models for itself).
//
// A renderer without model data draws a unit cube (a unit sphere or capsule
// when the mesh name says so), coloured from its material, or from a hash of
// the name when the material is plain white.

#include <functional>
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

class MeshRenderer;

// A quad that faces the camera: a spark of a playing particle effect (a soft
// round spot) or an image of a world-space canvas (a flat panel, filled from
// its left edge by `fill`). `offset` moves it along the camera's right and up
// from `center`, so a canvas keeps its layout however the camera turns.
struct SceneSprite {
  vec3 center{0.0f};
  vec2 offset{0.0f};  // metres
  vec2 size{0.0f};    // metres
  vec4 color{1.0f};
  float fill = 1.0f;
  bool round = false;
};

// Triangles, three vertices each; the debug shapes draw see-through after
// the opaque ones, with blending, and sprites last, in list order.
struct SceneMesh {
  std::vector<SceneVertex> opaque;
  std::vector<SceneVertex> debug;
  std::vector<SceneSprite> sprites;
  void clear() {
    opaque.clear();
    debug.clear();
    sprites.clear();
  }
};

struct SceneMeshOptions {
  bool debug = false;  // colliders, triggers and controllers too
  // Renderers the caller draws itself (it has their model); none when empty.
  std::function<bool(const MeshRenderer&)> drawn_elsewhere;
  // Sprites of the layers above this one (world-space canvases); none when empty.
  std::function<void(std::vector<SceneSprite>&)> more_sprites;
};

// Rebuilds `out` from the world as it stands now.
void build_scene_mesh(World& world, SceneMesh& out, const SceneMeshOptions& options = {});

// A renderer drawn this frame: enabled, active and not hidden by a MeshToggle.
bool renderer_shown(const MeshRenderer& renderer);

// Appends `part` (placed in the world) as smooth-shaded triangles.
void append_shape(const ShapePart& part, vec4 color, std::vector<SceneVertex>& out);

// A stable, fairly bright colour for a name (placeholder for texture data).
vec4 color_of_name(std::string_view name);

}  // namespace pq
