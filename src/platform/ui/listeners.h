#pragma once
// Press and change listeners added at run time. Each gets an id to remove it
// by; a listener added with an owner component is dropped once that owner is
// destroyed, so a zone that dies without its leave handler never runs again.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "platform/runtime/component.h"
#include "platform/runtime/handle.h"

namespace pq {

using ListenerId = uint32_t;  // 0: none

template <class... A>
class ListenerList {
 public:
  using Fn = std::function<void(A...)>;

  // Adds `fn` (owned by `owner` when given). Returns 0 for an empty function.
  ListenerId add(Fn fn, const Component* owner = nullptr) {
    if (!fn) return 0;
    ListenerId id = next_id_++;
    entries_.push_back({id, owner ? Ref<Component>(const_cast<Component*>(owner)) : nullptr,
                        owner != nullptr, std::move(fn)});
    return id;
  }
  // False when `id` is not (or no longer) registered.
  bool remove(ListenerId id) {
    for (size_t i = 0; i < entries_.size(); ++i)
      if (entries_[i].id == id) {
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
        return true;
      }
    return false;
  }
  // Removes every listener `owner` added.
  void remove_owned_by(const Component& owner) {
    Handle h = owner.handle();
    std::erase_if(entries_, [&](const Entry& e) { return e.owned && e.owner.handle() == h; });
  }
  void clear() { entries_.clear(); }
  size_t size() {
    drop_dead();
    return entries_.size();
  }

  // Calls the listeners in the order they were added. A listener removed by an
  // earlier one in the same call is skipped; one added meanwhile waits for the
  // next call.
  void call(A... args) {
    drop_dead();
    std::vector<ListenerId> ids;
    ids.reserve(entries_.size());
    for (const auto& e : entries_) ids.push_back(e.id);
    for (ListenerId id : ids) {
      Fn fn = find(id);  // a copy: the list may change under the call
      if (fn) fn(args...);
    }
  }

 private:
  struct Entry {
    ListenerId id;
    Ref<Component> owner;
    bool owned;
    Fn fn;
  };
  Fn find(ListenerId id) const {
    for (const auto& e : entries_)
      if (e.id == id && (!e.owned || e.owner)) return e.fn;
    return {};
  }
  void drop_dead() {
    std::erase_if(entries_, [](const Entry& e) { return e.owned && !e.owner; });
  }

  std::vector<Entry> entries_;
  ListenerId next_id_ = 1;
};

}  // namespace pq
