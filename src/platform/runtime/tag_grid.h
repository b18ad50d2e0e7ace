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
  // A query reaching further than kReach, or in a list shorter than kFrom,
  // scans the list instead.
  static constexpr float kReach = 12.0f;
  static constexpr size_t kFrom = 256;

  bool built() const { return built_; }
  // Every slot at its packed position.
  void build(const std::vector<float>& x, const std::vector<float>& z);
  void forget();
  // A slot appended, at no position yet (its position is packed before any query).
  void add_slot();
  // Slot `slot` now packs (x, z); an infinite x takes it out (a gap).
  void place(uint32_t slot, float x, float z);
  // Calls fn(slot) for every slot in a cell that meets the square of half side
  // `reach` around (x, z), in no particular order. Positions far off the
  // ground (beyond ten million) or not finite lie in no cell: the caller
  // keeps the query point and reach small enough that none of those is near.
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
