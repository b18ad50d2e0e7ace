#pragma once
// Version numbers for what a clip player or animator shows. They are unique
// across all of them, so a remembered (cell, version) pair never matches a
// later component that reuses the same memory or the same cell.

#include <atomic>
#include <cstdint>

namespace pq {

inline uint64_t next_anim_version() {
  static std::atomic<uint64_t> last{0};
  return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

// A clip player's or animator's version, kept in a cell of a dense table
// rather than in the component. Thousands of idle creatures compare it each
// frame: they then read eight cells a cache line, and leave the components'
// own lines to the late pass, which reads them once.
// A cell outlives its owner: it goes back to the table with a fresh version,
// so a watcher may keep its address and find it changed.
class AnimVersion {
 public:
  AnimVersion();
  ~AnimVersion();
  // A copy is another component's version: a cell of its own.
  AnimVersion(const AnimVersion&) : AnimVersion() {}
  AnimVersion& operator=(const AnimVersion&) {
    bump();
    return *this;
  }

  uint64_t value() const { return *cell_; }
  const uint64_t* cell() const { return cell_; }
  void bump() { *cell_ = next_anim_version(); }

 private:
  uint64_t* cell_;
};

}  // namespace pq
