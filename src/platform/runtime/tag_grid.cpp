/*
 * Files the slots of a list under square cells in a hash map and keeps, by slot, the key of the
 * cell each lies in, so a move touches at most two cells. build() files every slot; after it,
 * add_slot() must extend key_of_ before place() may name a new slot. forget() drops everything
 * when slot numbers change.
 */
#include "platform/runtime/tag_grid.h"

#include <algorithm>
#include <cmath>

namespace pq {

namespace {
constexpr size_t kFrom = 256;       // shorter lists are scanned
constexpr float kReach = 12.0f;     // so are queries reaching further
constexpr float kGround = 1e6f;     // and query points farther out
constexpr float kFar = 10 * kGround;  // positions farther out lie in no cell
}  // namespace

float TagGrid::reach_of(float limit_squared) {
  // A limit of 100 gives a reach of 10.011.
  return std::sqrt(limit_squared) * 1.001f + 1e-3f;
}

bool TagGrid::serves(size_t slots, float x, float z, float reach) {
  return slots >= kFrom && reach <= kReach && std::fabs(x) < kGround && std::fabs(z) < kGround;
}

int32_t TagGrid::cell(float v) {
  return static_cast<int32_t>(std::floor(v / kCell));
}

uint64_t TagGrid::key_at(float x, float z) {
  if (!(std::fabs(x) < kFar && std::fabs(z) < kFar)) return kNowhere;  // also NaN
  return key(cell(x), cell(z));
}

void TagGrid::build(const std::vector<float>& x, const std::vector<float>& z) {
  forget();
  key_of_.assign(x.size(), kNowhere);
  built_ = true;
  for (size_t i = 0; i < x.size(); ++i) place(static_cast<uint32_t>(i), x[i], z[i]);
}

void TagGrid::forget() {
  cells_.clear();
  key_of_.clear();
  built_ = false;
}

void TagGrid::add_slot() {
  key_of_.push_back(kNowhere);
}

void TagGrid::place(uint32_t slot, float x, float z) {
  uint64_t now = key_at(x, z);
  uint64_t& was = key_of_[slot];
  if (now == was) return;
  if (was != kNowhere) {
    std::vector<uint32_t>& old = cells_[was];
    // The last slot fills the hole, so a cell keeps no order.
    auto it = std::find(old.begin(), old.end(), slot);
    *it = old.back();
    old.pop_back();
  }
  if (now != kNowhere) cells_[now].push_back(slot);
  was = now;
}

}  // namespace pq
