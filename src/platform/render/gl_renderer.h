#pragma once
// The client's 3D view on OpenGL ES 3.0 (client build only): the scene mesh
// (scene_mesh.h) seen from the camera on screen, lit by the scene's lights,
// over a ground grid. A GL context must be current for every call.

#include <cstdint>

#include "platform/render/scene_mesh.h"

namespace pq {

class Log;
class World;

class GlRenderer {
 public:
  GlRenderer() = default;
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

  // Colliders, triggers and character controllers over the view (F4).
  void set_debug_view(bool on) { debug_view_ = on; }
  bool debug_view() const { return debug_view_; }

 private:
  void upload_and_draw(const std::vector<SceneVertex>& vertices, uint32_t mode);

  uint32_t program_ = 0;
  uint32_t vao_ = 0;
  uint32_t vbo_ = 0;
  SceneMesh mesh_;
  std::vector<SceneVertex> grid_;
  bool debug_view_ = false;
};

}  // namespace pq
