#include "platform/render/gl_screenshot.h"

#include <GLES3/gl3.h>
#include <stb_image_write.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace pq {

bool save_framebuffer_png(const std::filesystem::path& file, int width, int height,
                          std::string& error) {
  if (width <= 0 || height <= 0) {
    error = "nothing to capture: the window has no size";
    return false;
  }
  // RGBA reads are the one format every ES implementation must support.
  std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  // GL's first row is the bottom one; PNG's is the top.
  std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
  for (int y = 0; y < height; ++y) {
    const uint8_t* src = rgba.data() + static_cast<size_t>(height - 1 - y) * width * 4;
    uint8_t* dst = rgb.data() + static_cast<size_t>(y) * width * 3;
    for (int x = 0; x < width; ++x) std::memcpy(dst + x * 3, src + x * 4, 3);
  }
  if (!stbi_write_png(file.string().c_str(), width, height, 3, rgb.data(), width * 3)) {
    error = "cannot write " + file.string();
    return false;
  }
  return true;
}

}  // namespace pq
