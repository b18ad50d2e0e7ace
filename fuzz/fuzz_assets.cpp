// The asset registry (assets.json): any bytes are read and checked.

#include "fuzz_common.h"
#include "platform/runtime/assets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  auto doc = pq::Content::parse_json(pq::fuzz::text_of(data, size), "assets.json", error);
  if (!doc) return 0;
  pq::AssetRegistry registry;
  registry.load(*doc);
  return 0;
}
