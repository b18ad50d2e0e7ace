#pragma once
// Writes what the current GL framebuffer holds as a PNG (client build only).

#include <filesystem>
#include <string>

namespace pq {

// Reads the `width` x `height` framebuffer and writes it top row first as
// an RGB PNG. False with `error` set when the file cannot be written.
bool save_framebuffer_png(const std::filesystem::path& file, int width, int height,
                          std::string& error);

}  // namespace pq
