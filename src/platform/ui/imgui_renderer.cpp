/*
 * Draws UI shapes on OpenGL ES by way of ImGui's draw lists. init() has to succeed first: it makes
 * the font texture, the shader program and one vertex array with its two buffers. Each draw()
 * opens an ImGui frame, adds the shapes to the background list in their given order, and passes
 * the finished lists to render(), which uploads and draws them one after another. Shapes and the
 * GL scissor count y up from the bottom while ImGui counts it down from the top, so y is flipped
 * at each crossing.
 */
#include "platform/ui/imgui_renderer.h"

#include <GLES3/gl3.h>
#include <imgui.h>

#include <cfloat>
#include <cstddef>
#include <string>
#include <system_error>

#include "platform/base/log.h"
#include "platform/render/gl_program.h"

namespace pq {

namespace {

constexpr float kFontPixels = 48.0f;  // rasterised once, scaled per label

// Maps ImGui's pixels to clip space: on a 1280 by 720 screen (0, 0) goes to (-1, 1) and (1280,
// 720) to (1, -1).
const char* kVertexShader = R"(#version 300 es
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_color;
void main() {
  v_uv = a_uv;
  v_color = a_color;
  gl_Position = vec4(a_position.x / u_screen.x * 2.0 - 1.0, 1.0 - a_position.y / u_screen.y * 2.0, 0.0, 1.0);
}
)";

// Filled shapes sample a white pixel of the font atlas, so this one shader serves both shapes and
// text.
const char* kFragmentShader = R"(#version 300 es
precision mediump float;
uniform sampler2D u_texture;
in vec2 v_uv;
in vec4 v_color;
out vec4 frag_color;
void main() { frag_color = v_color * texture(u_texture, v_uv); }
)";

ImU32 packed(vec4 c) {
  return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a));
}

}  // namespace

// Each name is tested because init() may have stopped halfway or never run. The GL context must
// still be current here; the font goes with the ImGui context that owns it.
ImGuiRenderer::~ImGuiRenderer() {
  if (font_texture_) glDeleteTextures(1, &font_texture_);
  if (ibo_) glDeleteBuffers(1, &ibo_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (program_) glDeleteProgram(program_);
  if (context_) ImGui::DestroyContext(context_);
}

bool ImGuiRenderer::init(Log& log, const std::filesystem::path& font_file) {
  context_ = ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  // Null names keep ImGui from using its ini and log files on disk.
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;
  std::error_code ec;
  // With the error code, a path that cannot be examined counts as absent instead of throwing.
  if (!font_file.empty() && std::filesystem::exists(font_file, ec))
    font_ = io.Fonts->AddFontFromFileTTF(font_file.string().c_str(), kFontPixels);
  if (!font_) {
    log.line("ui: no font at \"" + font_file.string() + "\"; using the built-in one");
    ImFontConfig config;
    config.SizePixels = kFontPixels * 0.5f;
    font_ = io.Fonts->AddFontDefault(&config);
  }
  unsigned char* pixels = nullptr;
  int width = 0, height = 0;
  // This builds the atlas, so fonts have to be added before it. The pixels remain ImGui's to free.
  io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
  glGenTextures(1, &font_texture_);
  glBindTexture(GL_TEXTURE_2D, font_texture_);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  // The texture name travels inside ImGui's texture id; render() casts it back when it binds.
  io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(font_texture_)));

  program_ = build_gl_program(kVertexShader, kFragmentShader, "ui", log);
  // A zero `program_` also makes every later draw() return at once.
  if (!program_) return false;
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ibo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // The vertex array records this binding, so it must be made while `vao_` is bound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  const GLsizei stride = sizeof(ImDrawVert);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(ImDrawVert, pos)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(ImDrawVert, uv)));
  glEnableVertexAttribArray(2);
  // The colour is four bytes, normalised so that 255 reaches the shader as 1.0.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                        reinterpret_cast<void*>(offsetof(ImDrawVert, col)));
  glBindVertexArray(0);
  return true;
}

void ImGuiRenderer::draw(const std::vector<UiShape>& shapes, vec2 screen) {
  if (!program_ || screen.x <= 0.0f || screen.y <= 0.0f) return;
  // ImGui's current context is global, so it is selected again for each draw.
  ImGui::SetCurrentContext(context_);
  ImGuiIO& io = ImGui::GetIO();
  io.DisplaySize = ImVec2(screen.x, screen.y);
  io.DeltaTime = 1.0f / 60.0f;  // nothing here animates
  ImGui::NewFrame();
  ImDrawList* list = ImGui::GetBackgroundDrawList();
  // The draw list is y up from the bottom; ImGui is y down from the top.
  auto at = [&](vec2 p) { return ImVec2(p.x, screen.y - p.y); };
  for (const UiShape& s : shapes) {
    switch (s.kind) {
      case UiShape::Kind::Rect:
        // Flipping y swaps top and bottom, hence the mixed corners: on a 720 high screen, y 20 to
        // 100 becomes 620 to 700 down.
        list->AddRectFilled(at({s.min.x, s.max.y}), at({s.max.x, s.min.y}), packed(s.color));
        break;
      case UiShape::Kind::Circle:
        // Circles and rings keep their centre in `min` and their radius in `size`.
        list->AddCircleFilled(at(s.min), s.size, packed(s.color), 40);
        break;
      case UiShape::Kind::Ring:
        // The line is 6% of the radius but at least 2 pixels: radius 100 gives 6, radius 20 gives
        // 2.
        list->AddCircle(at(s.min), s.size, packed(s.color), 48, std::max(2.0f, s.size * 0.06f));
        break;
      case UiShape::Kind::Text: {
        // Centred in its box, wrapped to its width (a box of no width does not wrap).
        float wrap = s.max.x - s.min.x;
        // Measured with the same size and wrap width as the drawing below, or the centring would
        // be off.
        ImVec2 size =
            font_->CalcTextSizeA(s.size, FLT_MAX, wrap > 0.0f ? wrap : 0.0f, s.text.c_str());
        vec2 center = (s.min + s.max) * 0.5f;
        ImVec2 top_left =
            s.centered ? ImVec2(center.x - size.x * 0.5f, screen.y - center.y - size.y * 0.5f)
                       : at({s.min.x, s.max.y});
        list->AddText(font_, s.size, top_left, packed(s.color), s.text.c_str(), nullptr,
                      wrap > 0.0f ? wrap : 0.0f);
        break;
      }
    }
  }
  ImGui::Render();
  render(*ImGui::GetDrawData(), screen);
}

void ImGuiRenderer::render(const ImDrawData& data, vec2 screen) {
  glViewport(0, 0, static_cast<GLsizei>(screen.x), static_cast<GLsizei>(screen.y));
  glEnable(GL_BLEND);
  glBlendEquation(GL_FUNC_ADD);
  // Alpha has its own factors so that an opaque framebuffer stays opaque: a + 1 * (1 - a) = 1.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_SCISSOR_TEST);
  glUseProgram(program_);
  glUniform2f(glGetUniformLocation(program_, "u_screen"), screen.x, screen.y);
  glUniform1i(glGetUniformLocation(program_, "u_texture"), 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  for (int n = 0; n < data.CmdListsCount; ++n) {
    const ImDrawList* list = data.CmdLists[n];
    // Each list replaces the contents of the same two buffers, so it must be drawn before the next
    // is uploaded.
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(list->VtxBuffer.Size * sizeof(ImDrawVert)),
                 list->VtxBuffer.Data, GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(list->IdxBuffer.Size * sizeof(ImDrawIdx)),
                 list->IdxBuffer.Data, GL_STREAM_DRAW);
    for (const ImDrawCmd& cmd : list->CmdBuffer) {
      if (cmd.UserCallback) continue;  // we add none
      ImVec4 clip = cmd.ClipRect;
      // An empty clip shows nothing, and a negative size would be a GL error.
      if (clip.z <= clip.x || clip.w <= clip.y) continue;
      // The scissor starts at the bottom edge: on a 720 high screen, a clip from y 100 to 300
      // gives y 420, height 200.
      glScissor(static_cast<GLint>(clip.x), static_cast<GLint>(screen.y - clip.w),
                static_cast<GLsizei>(clip.z - clip.x), static_cast<GLsizei>(clip.w - clip.y));
      glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(reinterpret_cast<intptr_t>(cmd.GetTexID())));
      // `IdxOffset` counts indices, while GL wants bytes, hence the multiplication.
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cmd.ElemCount),
                     sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                     reinterpret_cast<void*>(cmd.IdxOffset * sizeof(ImDrawIdx)));
    }
  }
  // The depth test and culling stay off, so a later pass that needs them must enable them itself.
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
  glUseProgram(0);
}

}  // namespace pq
