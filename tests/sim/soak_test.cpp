#include <gtest/gtest.h>

#include "sim/sim_run.h"

namespace pq {
namespace {

// A random player for a minute of game time in each shipped entry scene:
// nothing may crash (the sanitizers watch), and the run ends normally.
TEST(SoakTest, RandomPlayerCannotBreakTheGame) {
  struct Case {
    const char* scene;
    uint64_t seed;
  };
  for (const Case c : {Case{"MainScene", 1}, Case{"MainScene", 2}, Case{"Startup", 3}, Case{"MainMenu", 4}}) {
    SCOPED_TRACE(std::string(c.scene) + " seed " + std::to_string(c.seed));
    SimOptions o;
    o.content = PQ_CONTENT_DIR;
    o.scene = c.scene;
    o.duration = 60.0;
    o.bot_seed = c.seed;
    SimResult r = run_sim(o);
    ASSERT_EQ(r.exit_code, 0) << r.error;
    EXPECT_GT(r.dump["frames"].get<int>(), 0);
  }
}

}  // namespace
}  // namespace pq
