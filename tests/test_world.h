#pragma once
// A world on an in-memory store with the test fixtures as its content.

#include <memory>

#include "game/register_types.h"
#include "platform/runtime/content.h"
#include "platform/runtime/scene_manager.h"
#include "platform/runtime/world.h"
#include "platform/store/store.h"

namespace pq::test {

inline constexpr float kFrame = 1.0f / 60.0f;

struct TestWorld {
  explicit TestWorld(const char* content_dir = PQ_FIXTURES_DIR) : content(content_dir) {
    register_game_types();
    log.set_echo(false);
    content.load(log);
    world = std::make_unique<World>(content, store, log, 7);
    world->scenes().set_deterministic(true);
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) world->step(kFrame);
  }
  // Steps whole frames until at least `s` seconds have passed.
  void seconds(double s) {
    double end = world->time().time() + s - 1e-6;
    while (world->time().time() < end) world->step(kFrame);
  }

  Content content;
  MemoryStore store;
  Log log;
  std::unique_ptr<World> world;
};

}  // namespace pq::test
