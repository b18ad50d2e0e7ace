#pragma once
// Draws the UI draw list (ui_draw.h) with Dear ImGui's draw lists on OpenGL
// ES 3.0 (client build only). ImGui is used for its shape and text
// tessellation and its font atlas; none of its widgets or input handling
// are involved: the UI model stays ours. A GL context must be current.

#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/ui/ui_draw.h"

struct ImDrawData;
struct ImGuiContext;
struct ImFont;

namespace pq {

class Log;

class ImGuiRenderer {
 public:
  ImGuiRenderer() = default;
  ~ImGuiRenderer();
  ImGuiRenderer(const ImGuiRenderer&) = delete;
  ImGuiRenderer& operator=(const ImGuiRenderer&) = delete;

  // Makes the ImGui context, the font atlas (from `font_file` when it can
  // be read, else ImGui's own font) and the GL objects. False (logged) when
  // the shaders cannot be made.
  bool init(Log& log, const std::filesystem::path& font_file);

  // Draws `shapes` over what is in a framebuffer of `screen` pixels.
  void draw(const std::vector<UiShape>& shapes, vec2 screen);

 private:
  void render(const ImDrawData& data, vec2 screen);

  ImGuiContext* context_ = nullptr;
  ImFont* font_ = nullptr;
  uint32_t program_ = 0;
  uint32_t vao_ = 0;
  uint32_t vbo_ = 0;
  uint32_t ibo_ = 0;
  uint32_t font_texture_ = 0;
};

}  // namespace pq
