#include <gtest/gtest.h>
#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>

#include "platform/base/sanitizer.h"
#include "platform/runtime/scene_manager.h"
#include "platform/runtime/world.h"
#include "sim/sim_run.h"
#if PQ_ADDRESS_SANITIZER
#include <sanitizer/allocator_interface.h>
#endif

namespace pq {
namespace {

// Bytes of live heap allocations (not the sanitizer's quarantine).
size_t live_heap_bytes() {
#if PQ_ADDRESS_SANITIZER
  return __sanitizer_get_current_allocated_bytes();
#else
  return mallinfo2().uordblks;
#endif
}

// Game seconds per scene: short in CI; PAWQUEST_SOAK_SECONDS for the long run
// (docs/testing.md).
double soak_seconds() {
  if (const char* s = std::getenv("PAWQUEST_SOAK_SECONDS")) return std::max(10.0, std::atof(s));
  return 120.0;
}

// The staying bot plays each scene for a long game time. After the first
// quarter (scenes settle, caches fill), neither the objects nor the live heap
// may keep growing: the second half peaks no higher than the first, with a
// margin for what comes and goes (respawns, pooled sounds).
TEST(StayingSoakTest, PlayKeepsMemoryAndObjectsFlat) {
  struct Case {
    const char* scene;
    uint64_t seed;
  };
  const double seconds = soak_seconds();
  double game_seconds = 0;
  size_t peak_heap = 0;
  for (const Case c : {Case{"MainScene", 11}, Case{"MainMenu", 12}, Case{"Inapp", 13}}) {
    SCOPED_TRACE(c.scene);
    SimOptions o;
    o.content = PQ_CONTENT_DIR;
    o.scene = c.scene;
    o.dt = 0.05;  // three fixed steps a frame: more game time for the run time
    o.duration = seconds;
    o.bot_seed = c.seed;
    o.bot_stays = true;
    const uint64_t frames = static_cast<uint64_t>(seconds / o.dt);
    std::vector<size_t> objects, heap;
    uint64_t frame = 0, away = 0;
    o.after_frame = [&](World& w) {
      ++frame;
      if (w.scenes().current() != c.scene) ++away;
      if (frame % 200 == 0 && frame > frames / 4) {
        objects.push_back(w.object_count());
        heap.push_back(live_heap_bytes());
      }
    };
    SimResult r = run_sim(o);
    ASSERT_EQ(r.exit_code, 0) << r.error;
    EXPECT_EQ(r.dump["scene"], c.scene);
    EXPECT_LT(away * 20, frame) << "the bot spent more than a twentieth of the run outside its scene";
    ASSERT_GE(objects.size(), 4u);
    size_t half = objects.size() / 2;
    size_t first_objects = *std::max_element(objects.begin(), objects.begin() + half);
    size_t last_objects = *std::max_element(objects.begin() + half, objects.end());
    size_t first_heap = *std::max_element(heap.begin(), heap.begin() + half);
    size_t last_heap = *std::max_element(heap.begin() + half, heap.end());
    EXPECT_LE(last_objects, first_objects + first_objects / 10 + 10);
    EXPECT_LE(last_heap, first_heap + first_heap / 5 + (4u << 20));
    peak_heap = std::max(peak_heap, *std::max_element(heap.begin(), heap.end()));
    game_seconds += r.dump["time"].get<double>();
    std::cout << c.scene << ": " << r.dump["time"].get<double>() / 3600.0 << " game hours, objects "
              << first_objects << " -> " << last_objects << ", live heap " << (first_heap >> 10) << " -> "
              << (last_heap >> 10) << " KiB, avoided " << r.dump["bot"]["avoided"].dump() << "\n";
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::cout << "soak: " << game_seconds / 3600.0 << " game hours, peak live heap " << (peak_heap >> 20)
            << " MiB, peak RSS " << (usage.ru_maxrss >> 10) << " MiB\n";
}

}  // namespace
}  // namespace pq
