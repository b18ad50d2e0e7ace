/*
 * Hands out table slots and reuses freed ones, raising the generation on each reuse so that older
 * handles stop resolving.
 */
#include "platform/runtime/handle.h"

namespace pq {

Handle SlotTable::add(void* ptr) {
  uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<uint32_t>(ptrs_.size());
    ptrs_.push_back(nullptr);
    generations_.push_back(0);
  }
  ptrs_[index] = ptr;
  uint32_t gen = generations_[index] + 1;
  if (gen == 0) gen = 1;  // wrapped: 0 stays reserved for "none"
  generations_[index] = gen;
  return Handle{index, gen};
}

void SlotTable::remove(Handle h) {
  // A stale or repeated remove must not list the slot as free twice, or two targets would share
  // it.
  if (get(h) == nullptr) return;
  ptrs_[h.index] = nullptr;
  free_.push_back(h.index);
}

constinit detail::KeptTable detail::object_table, detail::component_table;

}  // namespace pq
