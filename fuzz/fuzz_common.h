#pragma once
// Shared set-up of the fuzz targets: the shipped content, read once, and the
// game's component types, so inputs are checked as the game checks them.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "game/register_types.h"
#include "platform/base/log.h"
#include "platform/runtime/content.h"

namespace pq::fuzz {

inline Log& quiet_log() {
  static Log log = [] {
    Log l;
    l.set_echo(false);
    return l;
  }();
  return log;
}

inline Content& shipped_content() {
  static Content content = [] {
    register_game_types();
    Content c(PQ_CONTENT_DIR);
    c.load(quiet_log());
    return c;
  }();
  return content;
}

inline std::string_view text_of(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

}  // namespace pq::fuzz
