#pragma once
// Weak handles: an index into a slot table plus a generation. A handle whose
// slot was freed (or reused) resolves to nothing, never to a dangling pointer.
// Generation 0 means "none".

#include <cstdint>
#include <vector>

namespace pq {

class GameObject;
class Component;

struct Handle {
  uint32_t index = 0;
  uint32_t generation = 0;

  explicit operator bool() const { return generation != 0; }
  bool operator==(const Handle&) const = default;
  // The handle as one number, for sets and sorted keys.
  uint64_t key() const { return (static_cast<uint64_t>(generation) << 32) | index; }
  static Handle from_key(uint64_t k) { return {static_cast<uint32_t>(k), static_cast<uint32_t>(k >> 32)}; }
};

// Process-wide table of live objects or components. Main thread only.
class SlotTable {
 public:
  Handle add(void* ptr);
  void remove(Handle h);
  void* get(Handle h) const {
    if (h.generation == 0 || h.index >= ptrs_.size()) return nullptr;
    if (generations_[h.index] != h.generation) return nullptr;
    return ptrs_[h.index];
  }

 private:
  std::vector<void*> ptrs_;
  std::vector<uint32_t> generations_;
  std::vector<uint32_t> free_;
};

namespace detail {
// Never destroyed, so that nothing torn down at exit meets a freed table;
// set up before any code runs, so that no call pays for a first-use check.
union KeptTable {
  constexpr KeptTable() : table() {}
  ~KeptTable() {}
  SlotTable table;
};
extern constinit KeptTable object_table, component_table;
}  // namespace detail

inline SlotTable& object_slots() { return detail::object_table.table; }
inline SlotTable& component_slots() { return detail::component_table.table; }

namespace detail {
Handle handle_of(const GameObject* o);
Handle handle_of(const Component* c);
inline GameObject* resolve(Handle h, const GameObject*) {
  return static_cast<GameObject*>(object_slots().get(h));
}
inline Component* resolve(Handle h, const Component*) {
  return static_cast<Component*>(component_slots().get(h));
}
}  // namespace detail

// A weak reference to an object or a component of type T. Reads as absent
// once its target has been destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : handle_(target ? detail::handle_of(target) : Handle{}) {}
  static Ref from_handle(Handle h) {
    Ref r;
    r.handle_ = h;
    return r;
  }

  T* get() const {
    if (!handle_) return nullptr;
    return static_cast<T*>(detail::resolve(handle_, static_cast<const T*>(nullptr)));
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  Handle handle() const { return handle_; }
  bool operator==(const Ref& o) const { return handle_ == o.handle_; }

 private:
  Handle handle_;
};

using ObjectRef = Ref<GameObject>;

}  // namespace pq
