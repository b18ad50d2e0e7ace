#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace pq {

// The slots of one tag's list by square cells of the ground (x, z), so that a
// nearness query of short reach reads the few objects around it, not the
// whole crowd. Built at the first such query; kept up as packed positions
// change; forgotten when the slots are renumbered.
class TagGrid {
 public:
  static constexpr float kCell = 6.0f;

  // The half side of the square around a query point that holds every point
  // nearer than sqrt(limit_squared), with a margin against rounding.
  static float reach_of(float limit_squared);
  // Whether the grid answers a query of `reach` around (x, z) in a list of
  // `slots`: a crowd, a short reach, a point on the ground. Otherwise the
  // caller scans the list.
  static bool serves(size_t slots, float x, float z, float reach);

  bool built() const { return built_; }
  // Every slot at its packed position.
  void build(const std::vector<float>& x, const std::vector<float>& z);
  void forget();
  // A slot appended, at no position yet (its position is packed before any query).
  void add_slot();
  // Slot `slot` now packs (x, z); an infinite x takes it out (a gap).
  void place(uint32_t slot, float x, float z);
  // Calls fn(slot) for every slot in a cell that meets the square of half side
  // `reach` around (x, z), in no particular order, for a query it serves.
  // Positions far off the ground or not finite lie in no cell: none of them
  // is near a query it serves.
  template <class Fn>
  void for_each_near(float x, float z, float reach, Fn&& fn) const {
    int32_t x0 = cell(x - reach), x1 = cell(x + reach), z0 = cell(z - reach), z1 = cell(z + reach);
    for (int32_t cx = x0; cx <= x1; ++cx)
      for (int32_t cz = z0; cz <= z1; ++cz) {
        auto it = cells_.find(key(cx, cz));
        if (it == cells_.end()) continue;
        for (uint32_t slot : it->second) fn(slot);
      }
  }

 private:
  static int32_t cell(float v);
  static constexpr uint64_t key(int32_t cx, int32_t cz) {
    return (uint64_t{static_cast<uint32_t>(cx)} << 32) | static_cast<uint32_t>(cz);
  }
  // A cell no position reaches (cells run to about two million either way);
  // all ones would be the cell at (-1, -1).
  static constexpr uint64_t kNowhere = 0x8000'0000'8000'0000ull;  // key(INT32_MIN, INT32_MIN)
  static uint64_t key_at(float x, float z);

  std::unordered_map<uint64_t, std::vector<uint32_t>> cells_;
  std::vector<uint64_t> key_of_;  // by slot; kNowhere when in no cell
  bool built_ = false;
};

}  // namespace pq
