// Timelines: any bytes are parsed; a timeline that passes is applied to a
// small scene (presses, axes, clicks and calls of any method) and run.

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
  size_t next = 0;
  world.input_poll = [&](Input&) {
    for (int i = 0; i < 16 && next < events.size(); ++i) apply_timeline_event(world, events[next++]);
  };
  for (int frame = 0; frame < 4; ++frame) world.step(1.0f / 60.0f);
  return 0;
}
