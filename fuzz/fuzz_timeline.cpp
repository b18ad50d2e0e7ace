// Timelines: any bytes are parsed; a timeline that passes is applied to a
// small scene (presses, axes, clicks, taps, drags and calls of any method) and run.

#include "fuzz_common.h"
#include "platform/runtime/scene_manager.h"
#include "platform/runtime/world.h"
#include "platform/store/store.h"
#include "sim/timeline.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace pq;
  Content& content = fuzz::shipped_content();
  std::vector<TimelineEvent> events;
  std::string error;
  if (!parse_timeline(std::string(fuzz::text_of(data, size)), "fuzz.timeline", events, error)) return 0;
  Log& log = fuzz::quiet_log();
  log.clear();
  MemoryStore store(&log);
  World world(content, store, log, 1);
  world.scenes().set_deterministic(true);
  if (!world.scenes().load_now("Sandbox")) return 0;
  // Each of the four frames stands for a long stretch of the timeline, so
  // every event applies and fingers go down, move and lift.
  TimelinePlayer timeline(std::move(events));
  int frame = 0;
  world.input_poll = [&](Input&) { timeline.poll(world, static_cast<double>(frame + 1) * 1e6); };
  for (; frame < 4; ++frame) world.step(1.0f / 60.0f);
  return 0;
}
