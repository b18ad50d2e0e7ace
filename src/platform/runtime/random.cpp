#include "platform/runtime/random.h"

#include <algorithm>

namespace pq {

int Random::range(int min, int max) {
  if (max <= min) return min;
  if (!scripted_.empty()) {
    int v = scripted_.front();
    scripted_.pop_front();
    return std::clamp(v, min, max - 1);
  }
  // Own mapping rather than std::uniform_int_distribution, whose output differs
  // between standard libraries; dumps must match byte for byte everywhere.
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
  uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  uint64_t x;
  do x = engine_(); while (x >= limit);
  return static_cast<int>(min + static_cast<int64_t>(x % span));
}

}  // namespace pq
