#pragma once
// The headless simulator: one scene, one store, one seed, one timeline, one dump.

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/runtime/math.h"

namespace pq {

class World;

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
  bool bot_stays = false;            // the random player keeps to the scene it started in
  // For tests (no flag): called after every frame.
  std::function<void(World&)> after_frame;
  // When set, the dump is written here (as dump(2) and a newline would print
  // it) object by object, and SimResult::dump stays empty: a large world is
  // never held twice.
  std::ostream* dump_to = nullptr;
  vec2 screen{405.0f, 720.0f};       // pixels the UI is laid out on (a phone held upright)
};

struct SimResult {
  int exit_code = 0;
  std::string error;  // why it could not run
  nlohmann::json dump;
};

// Why the options cannot run (empty when they can): checked before anything
// is loaded, so a bad flag never costs a run.
std::string check_sim_options(const SimOptions& options);

// Longest run, in frames (a day of play at 60 frames a second is 5.2 million).
inline constexpr double kMaxSimFrames = 1e9;

SimResult run_sim(const SimOptions& options);

}  // namespace pq
