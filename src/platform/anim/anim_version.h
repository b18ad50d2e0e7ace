#pragma once
// Version numbers for what a clip player or animator shows. They are unique
// across all of them, so a remembered (component, version) pair never matches
// a later component that reuses the same memory.

#include <atomic>
#include <cstdint>

namespace pq {

inline uint64_t next_anim_version() {
  static std::atomic<uint64_t> last{0};
  return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

}  // namespace pq
