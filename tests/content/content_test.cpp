#include <gtest/gtest.h>

#include "test_world.h"

namespace pq {
namespace {

// Every scene the game ships loads, starts and runs a few seconds without an
// authoring error in the log.
TEST(ContentTest, EveryShippedSceneLoadsAndRunsCleanly) {
  test::TestWorld probe(PQ_CONTENT_DIR);
  std::vector<std::string> scenes = probe.content.scene_names();
  ASSERT_FALSE(scenes.empty());
  for (const auto& name : scenes) {
    SCOPED_TRACE(name);
    test::TestWorld w(PQ_CONTENT_DIR);
    ASSERT_TRUE(w.world->scenes().load_now(name)) << (w.log.lines().empty() ? "" : w.log.lines().back());
    w.seconds(3.0);
    for (const auto& line : w.log.lines()) {
      // Started on its own, the gameplay scene has no menu before it.
      if (line.find("no main menu has run") != std::string::npos) continue;
      ADD_FAILURE() << line;
    }
  }
}

}  // namespace
}  // namespace pq
