#pragma once
// A component found through a handle (its owner's, or a reference field's),
// kept for per-frame use as a plain pointer until the world adds or destroys
// any component, or the handle changes; then the lookup runs again. Never
// reflected, so copies start empty.

#include "platform/runtime/world.h"

namespace pq {

template <class T>
class CachedComponent {
 public:
  // What `lookup()` finds for `key`, from the cache while nothing changed.
  template <class Lookup>
  T* get(const World& world, Handle key, Lookup&& lookup) {
    if (key && key == key_ && changes_ == world.component_changes()) return found_;
    key_ = key;
    changes_ = world.component_changes();
    found_ = lookup();
    return found_;
  }

 private:
  Handle key_;
  uint64_t changes_ = 0;
  T* found_ = nullptr;
};

}  // namespace pq
