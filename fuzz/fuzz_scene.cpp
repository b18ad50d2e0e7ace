// Scene files: any bytes are read, checked and, when they pass, made into
// objects and run for two frames; nothing may crash.

#include "fuzz_common.h"
#include "platform/runtime/scene_file.h"
#include "platform/runtime/world.h"
#include "platform/store/store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace pq;
  Content& content = fuzz::shipped_content();
  std::string error;
  auto doc = Content::parse_json(fuzz::text_of(data, size), "fuzz.json", error);
  if (!doc) return 0;
  SceneDesc desc;
  if (!parse_scene_json(content, *doc, "fuzz.json", desc, error)) return 0;
  Log& log = fuzz::quiet_log();
  log.clear();
  MemoryStore store(&log);
  World world(content, store, log, 1);
  instantiate_scene(world, desc);
  world.step(1.0f / 60.0f);
  world.step(1.0f / 60.0f);
  return 0;
}
