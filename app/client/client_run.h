#pragma once
// The desktop client: a window, the device layer, the GL view and the HUD
// around one world. Flags: docs/client.md.

#include <optional>
#include <string>

namespace pq {

struct ClientOptions {
  std::string content = "content";
  std::string scene;                 // empty: the first of MainScene, Sandbox in the content
  std::optional<std::string> store;  // none: default_store_folder()
  int width = 405;
  int height = 720;
  int frames = 0;  // 0: until the window closes or the game quits
  std::optional<std::string> screenshot;
  std::optional<std::string> shots_folder;  // with frames: a PNG every shots_every seconds
  double shots_every = 10.0;
  std::optional<std::string> timeline;
  uint64_t seed = 1;
  bool status_line = false;  // the developer's line from the start (F3 toggles it)
  bool pacing = true;  // vsync, else a 60 fps cap; scripted runs are never paced
  // Writes a line a frame: frame, milliseconds from its start to the end of
  // its GPU work (the first frame's from the start of the run), 3D draw
  // calls and triangles. For the frame benchmark (scripts/client-bench.sh).
  std::optional<std::string> frame_stats;
};

// Runs until the window closes, the game quits or `frames` have run.
// Returns the process exit code: 0, or 2 when it could not run (the reason
// is printed).
int run_client(const ClientOptions& options);

// The scene to start: `asked` when given, else the first of MainScene and
// Sandbox that `content` has; empty when none.
class Content;
std::string start_scene(const Content& content, const std::string& asked);

}  // namespace pq
