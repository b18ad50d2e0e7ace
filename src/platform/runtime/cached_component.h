#pragma once
// A component found on an object, kept for per-frame use: the lookup runs
// again only when asked about another object, or once the component found is
// destroyed. Never reflected, so copies start empty.

#include "platform/runtime/object.h"

namespace pq {

template <class T>
class CachedComponent {
 public:
  // The T that `lookup()` finds on `on`, from the cache while it is still there.
  template <class Lookup>
  T* get(const GameObject* on, Lookup&& lookup) {
    Handle h = on ? on->handle() : Handle{};
    if (h && h == on_)
      if (T* t = found_.get()) return t;
    on_ = h;
    T* t = lookup();
    found_ = t;
    return t;
  }

 private:
  Handle on_;
  Ref<T> found_;
};

}  // namespace pq
