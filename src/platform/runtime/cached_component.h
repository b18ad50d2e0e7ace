#pragma once
// A component found through a handle (its owner's, or a reference field's),
// kept for per-frame use as a plain pointer while the handle stays. When the
// world adds or destroys any component, a found component that still lives is
// still the one the lookup would find (components are only appended to an
// object and never move), so only a lost or never-found one is looked up
// again: a kill among thousands of creatures costs no thousands of lookups.
// Never reflected, so copies start empty.

#include "platform/runtime/world.h"

namespace pq {

template <class T>
class CachedComponent {
 public:
  // What `lookup()` finds for `key`, from the cache while nothing changed.
  template <class Lookup>
  T* get(const World& world, Handle key, Lookup&& lookup) {
    if (key && key == key_) {
      if (changes_ == world.component_changes()) return found_;
      // Told apart by its handle, never by reading memory that may be gone.
      if (found_ && component_slots().get(found_handle_) == found_) {
        changes_ = world.component_changes();
        return found_;
      }
    }
    key_ = key;
    changes_ = world.component_changes();
    found_ = lookup();
    found_handle_ = found_ ? found_->handle() : Handle{};
    return found_;
  }

 private:
  Handle key_;
  uint64_t changes_ = 0;
  T* found_ = nullptr;
  Handle found_handle_;
};

}  // namespace pq
