#pragma once
// The client's 3D view on OpenGL ES 3.0 (client build only): every shown
// MeshRenderer as its model (gl_models.h), skinned on the GPU in the pose its
// clip player and animator give (animated_pose.h), or as a stand-in shape
// (scene_mesh.h) when its mesh asset has no model; lit by the scene's lights,
// shadowed from the first directional light that casts shadows, seen from
// the camera on screen. A GL context must be current for every call.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/render/scene_mesh.h"

namespace pq {

class GlModels;
class Log;
class World;
struct GlPrimitive;

// What one frame drew, for the status line and the benchmark.
struct RenderStats {
  int draw_calls = 0;
  int64_t triangles = 0;
};

class GlRenderer {
 public:
  GlRenderer();
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  // Compiles the shaders and makes the buffers; false (logged) when the
  // context cannot run them.
  bool init(Log& log);

  // Clears to the camera's colour and draws the world into a `width` x
  // `height` framebuffer. Without a camera on screen it draws from a fixed
  // view over the origin (logged once).
  void draw(World& world, int width, int height);

  // Colliders, triggers, character controllers and the ground grid over the
  // view (F4).
  void set_debug_view(bool on) { debug_view_ = on; }
  bool debug_view() const { return debug_view_; }

  const RenderStats& stats() const { return stats_; }

  // Sprites the layers above add to each frame (the client passes the
  // world-space canvases).
  using SpriteSource = std::function<void(World&, std::vector<SceneSprite>&)>;
  void set_more_sprites(SpriteSource source) { more_sprites_ = std::move(source); }

  // Vertices of the streamed lists: world space, colour, texture coordinates.
  struct Vertex {
    vec3 position;
    vec3 normal;
    vec4 color;
    vec2 uv;
  };
  struct ModelDraw;
  // A program's uniform locations, looked up once.
  struct Uniforms {
    int32_t view_projection = -1, model = -1, normal_model = -1, skinned = -1, joints = -1, light_matrix = -1;
    int32_t eye = -1, fog_far = -1, fog_color = -1, unlit = -1, shadow_light = -1, shadow_mode = -1;
    int32_t light_count = -1, light = -1, light_color = -1, light_range = -1, light_spot = -1;
  };

 private:
  void draw_stream(uint32_t mode, int first, int count);
  void draw_models(const Uniforms& u, bool shadow_pass);

  uint32_t program_ = 0;
  uint32_t depth_program_ = 0;
  Uniforms view_uniforms_;
  Uniforms depth_uniforms_;
  uint32_t vao_ = 0;
  uint32_t vbo_ = 0;
  uint32_t white_ = 0;
  uint32_t dot_ = 0;
  uint32_t shadow_map_ = 0;
  uint32_t shadow_fbo_ = 0;
  int32_t shadow_filter_ = 0;  // the shadow map's filter as last set each frame
  std::unique_ptr<GlModels> models_;
  SceneMesh mesh_;
  SpriteSource more_sprites_;
  std::vector<Vertex> grid_;
  std::vector<Vertex> stream_;
  int plain_count_ = 0;  // stand-ins at the stream's start
  std::vector<ModelDraw> draws_;
  std::vector<std::vector<glm::mat4>> poses_;  // joint matrices of this frame's skinned draws
  RenderStats stats_;
  bool debug_view_ = false;
};

}  // namespace pq
