#pragma once
// The components that override one per-frame hook, in the order they were
// made. A component's place is kept by its handle's slot, so a death clears
// its entry at once, without a pass over thousands; the list closes ranks
// when an eighth of it has gone. A gap holds a stand-in that never started,
// so the hook loop passes over it as over any component not yet started.

#include <cstdint>
#include <vector>

#include "platform/runtime/component.h"

namespace pq {

class HookList {
 public:
  // gap() where a component went since the list last closed ranks.
  const std::vector<Component*>& items() const { return items_; }
  static Component* gap();

  void add(Component* c) {
    uint32_t slot = c->handle().index;
    if (slot >= place_.size()) place_.resize(slot + 1, kNowhere);
    place_[slot] = static_cast<uint32_t>(items_.size());
    items_.push_back(c);
    slots_.push_back(slot);
  }

  // Before the component's slot is freed for another.
  void remove(const Component* c) {
    uint32_t slot = c->handle().index;
    if (slot >= place_.size() || place_[slot] == kNowhere || items_[place_[slot]] != c) return;
    items_[place_[slot]] = gap();
    place_[slot] = kNowhere;
    ++gaps_;
  }

  // Closes ranks once an eighth or more are gaps; never while the hook runs.
  void tidy() {
    if (gaps_ == 0 || gaps_ * 8 < items_.size()) return;
    size_t kept = 0;
    for (size_t i = 0; i < items_.size(); ++i) {
      if (items_[i] == gap()) continue;
      items_[kept] = items_[i];
      slots_[kept] = slots_[i];
      place_[slots_[kept]] = static_cast<uint32_t>(kept);
      ++kept;
    }
    items_.resize(kept);
    slots_.resize(kept);
    gaps_ = 0;
  }

  void clear() {
    items_.clear();
    slots_.clear();
    place_.clear();
    gaps_ = 0;
  }

 private:
  static constexpr uint32_t kNowhere = UINT32_MAX;
  std::vector<Component*> items_;
  std::vector<uint32_t> slots_;  // items_[i]'s handle slot
  std::vector<uint32_t> place_;  // by handle slot: its index in items_
  size_t gaps_ = 0;
};

}  // namespace pq
