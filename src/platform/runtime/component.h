#pragma once
// The base of every behaviour. Hooks run in this order over a component's life:
// awake (first time its object is active), on_enable, start (once, before its
// first update, only while enabled and active), then every frame update and
// late_update, every physics step fixed_update and trigger callbacks,
// on_disable when it or its object stops being active, on_destroy last.

#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/handle.h"
#include "platform/runtime/reflect.h"
#include "platform/runtime/routine.h"
#include "platform/runtime/slab.h"

namespace pq {

class GameObject;
class World;

class Component {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;
  // Components of one size lie side by side in creation order (see slab.h).
  static void* operator new(std::size_t size) { return slab::allocate(size); }
  static void operator delete(void* block, std::size_t size) { slab::release(block, size); }

  virtual const TypeInfo& type_info() const = 0;
  // type_info().id, kept on the component once it is on an object.
  uint32_t type_id() const { return type_id_; }

  GameObject& object() const { return *object_; }
  World& world() const { return *world_; }
  Handle handle() const { return handle_; }

  bool enabled() const { return enabled_; }
  void set_enabled(bool enabled);
  // Enabled, and its object active in the hierarchy and not being destroyed.
  bool is_active_and_enabled() const { return enabled_ && object_live_; }

  // --- hooks ---------------------------------------------------------------
  virtual void awake() {}
  virtual void on_enable() {}
  virtual void start() {}
  virtual void update() {}
  virtual void late_update() {}
  virtual void fixed_update() {}
  virtual void on_trigger_enter(GameObject& /*other*/) {}
  virtual void on_trigger_stay(GameObject& /*other*/) {}
  virtual void on_trigger_exit(GameObject& /*other*/) {}
  virtual void on_collision_enter(GameObject& /*other*/) {}
  virtual void on_disable() {}
  virtual void on_destroy() {}

  // --- deferred calls and routines ------------------------------------------
  // Calls the registered method `method` of this component after `delay`
  // scaled seconds. Runs even if the object was deactivated meanwhile; dropped
  // if the component is destroyed first; an unknown name is logged once and
  // does nothing.
  void invoke(std::string_view method, float delay);
  // Drops this component's pending deferred calls of `method`, or all of them.
  void cancel_invoke(std::string_view method = {});
  bool is_invoking(std::string_view method) const;

  // Runs `routine` to its first wait at once, then from the frame loop.
  RoutineId start_routine(Routine routine);
  void stop_routine(RoutineId id);
  void stop_all_routines();

 private:
  friend class World;
  friend class GameObject;
  GameObject* object_ = nullptr;
  World* world_ = nullptr;
  // Its object is active in the hierarchy and not being destroyed: kept by the
  // object, so the per-frame hooks need not read it.
  bool object_live_ = false;
  Handle handle_;
  uint32_t type_id_ = 0;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool start_queued_ = false;
  bool live_ = false;  // on_enable ran and on_disable has not since
  bool dead_ = false;  // destroyed; memory goes at the sweep
};

namespace detail {
// Whether a component of type `type_id` is a T, by dynamic_cast once per type.
template <class T>
bool is_a(const Component& c) {
  static std::vector<uint8_t> known;  // by type id: 0 not yet asked, 1 yes, 2 no
  uint32_t id = c.type_id();
  if (id == 0) return dynamic_cast<const T*>(&c) != nullptr;
  if (id >= known.size()) known.resize(id + 1, 0);
  if (!known[id]) known[id] = dynamic_cast<const T*>(&c) ? 1 : 2;
  return known[id] == 1;
}
}  // namespace detail

}  // namespace pq
