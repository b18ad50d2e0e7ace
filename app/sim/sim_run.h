#pragma once
// The headless simulator: one scene, one store, one seed, one timeline, one dump.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/runtime/math.h"

namespace pq {

struct SimOptions {
  std::string content = "content";
  std::string scene;
  std::optional<std::string> store_folder;  // none: an in-memory store
  std::vector<std::string> presets;         // "key=3" or "key=0.5f"
  uint64_t seed = 1;
  double dt = 1.0 / 60.0;
  double duration = 10.0;
  std::optional<std::string> timeline;
  bool echo_log = false;
  std::optional<uint64_t> bot_seed;  // a random player on top of the timeline
  vec2 screen{405.0f, 720.0f};       // pixels the UI is laid out on (a phone held upright)
};

struct SimResult {
  int exit_code = 0;
  std::string error;  // why it could not run
  nlohmann::json dump;
};

SimResult run_sim(const SimOptions& options);

}  // namespace pq
