#pragma once
// The world: every live object, the frame loop, time, deferred calls,
// routines and the services the game reaches. Main thread only.
//
// Frame order (step):
//   1. input poll
//   2. each due fixed step, at most Time::kMaxFixedStepsPerFrame (the rest of a long frame is
//      dropped): fixed_update, then the fixed-step services (physics, triggers)
//   3. pending starts
//   4. update
//   5. due deferred calls, routine resumes
//   6. late_update
//   7. frame hooks (the client renders here)
//   8. end of frame: deferred destroys, a requested scene change, then the
//      store commits the frame's writes

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/base/log.h"
#include "platform/input/input.h"
#include "platform/runtime/component.h"
#include "platform/runtime/hook_list.h"
#include "platform/runtime/object.h"
#include "platform/runtime/random.h"
#include "platform/runtime/tag_grid.h"
#include "platform/runtime/time.h"

namespace pq {

class Content;
class SceneManager;
class Store;

// A service the frame loop drives (physics, navigation, ...).
class FrameService {
 public:
  virtual ~FrameService() = default;
  virtual void fixed_step(float /*dt*/) {}
  virtual void before_end_of_frame() {}
};

// Per-world set-up run at the end of every World's constructor, in the order
// added (a service that must exist before the first scene loads, such as the
// navigation build hooks). Adding again under the same key replaces the
// earlier set-up, so registration functions may run once per test world.
void add_world_setup(const std::string& key, std::function<void(World&)> setup);

// The objects of one tag in creation order, with their world positions packed
// so that a nearness query reads a few bytes each instead of every object.
struct TaggedObjects {
  // In creation order. Null where one left (destroyed or retagged): the list
  // closes ranks once a quarter of it are gaps, not at every leave.
  std::vector<GameObject*> objects;
  // objects[i]->position(), unless objects[i] is stale; by axis, so that the
  // nearness query works out several distances at once. A gap lies infinitely far.
  std::vector<float> x, y, z;
  std::vector<GameObject*> stale;  // moved (or listed) since their position was packed
  size_t gaps = 0;
  TagGrid grid;  // the slots by where they stand, for nearness queries of short reach
  // Packs the positions of the stale.
  void refresh();
  void put(size_t i, vec3 p) {
    x[i] = p.x;
    y[i] = p.y;
    z[i] = p.z;
    if (grid.built()) grid.place(static_cast<uint32_t>(i), p.x, p.z);
  }
  void append(GameObject* o);
  void leave(size_t i);
  // Drops the gaps; the caller renumbers what moved.
  void close_ranks();
  void insert(size_t i, GameObject* o);
};

class World {
 public:
  World(Content& content, Store& store, Log& log, uint64_t seed = 1);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // --- services ------------------------------------------------------------
  Content& content() const { return content_; }
  Store& store() const { return store_; }
  Log& log() const { return log_; }
  Random& random() { return random_; }
  Input& input() { return input_; }
  Time& time() { return time_; }
  const Time& time() const { return time_; }
  SceneManager& scenes() { return *scenes_; }
  void add_service(FrameService* service) { services_.push_back(service); }
  void remove_service(FrameService* service);

  // Per-world services by type (physics, audio, ads...). The world owns them
  // and destroys them after every object, so components may use them in
  // on_destroy. emplace replaces an earlier service of the same type.
  template <class T, class... Args>
  T& emplace_service(Args&&... args) {
    auto owned = std::make_shared<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    owned_services_[std::type_index(typeid(T))] = std::move(owned);
    return ref;
  }
  // Registers a service owned elsewhere (it must outlive the world).
  template <class T>
  void set_service(T* service) {
    owned_services_[std::type_index(typeid(T))] = std::shared_ptr<T>(service, [](T*) {});
  }
  template <class T>
  T* find_service() const {
    auto it = owned_services_.find(std::type_index(typeid(T)));
    return it == owned_services_.end() ? nullptr : static_cast<T*>(it->second.get());
  }
  // Called after input is reset each frame: the scripted or device source feeds it here.
  std::function<void(Input&)> input_poll;
  // Called at step 7 (rendering in the client).
  std::function<void(World&)> on_render;

  // --- the frame -----------------------------------------------------------
  void step(float dt);

  // --- objects -------------------------------------------------------------
  GameObject* create_object(std::string name, GameObject* parent = nullptr);
  // Copies `source` and its subtree with every reflected field; references
  // into the copied subtree point at the copies. The copy's hooks run at once.
  GameObject* instantiate(const GameObject& source, vec3 position, quat rotation,
                          GameObject* parent = nullptr);
  GameObject* instantiate(const GameObject& source);
  // Removes at the end of the frame (or after `delay` scaled seconds).
  void destroy(GameObject* object, float delay = 0.0f);
  void destroy(Component* component);
  void destroy_immediate(GameObject* object);

  // --- queries -------------------------------------------------------------
  // Active objects with `tag`, in creation order.
  GameObject* find_with_tag(std::string_view tag) const;
  std::vector<GameObject*> find_all_with_tag(std::string_view tag) const;
  // Calls fn(GameObject&) for each object find_all_with_tag would return, in
  // the same order, without copying the list. fn must not create, retag or
  // destroy-immediately objects.
  template <class Fn>
  void for_each_with_tag(std::string_view tag, Fn&& fn) const {
    if (tag == "Untagged") {
      for (const auto& o : objects_)
        if (o->tag_ == tag && found(*o)) fn(*o);
      return;
    }
    auto it = tagged_.find(tag);
    if (it == tagged_.end()) return;
    const std::vector<GameObject*>& list = it->second.objects;
    for (size_t i = 0; i < list.size(); ++i) {
      if (i + 8 < list.size()) __builtin_prefetch(list[i + 8]);  // scattered objects, asked for ahead
      if (list[i] && found(*list[i])) fn(*list[i]);
    }
  }
  // The object find_all_with_tag would return that lies nearest `point`, at a
  // squared distance below `limit_squared`; the first of them in creation
  // order on a tie; null when none does. Reads packed positions, not every
  // object; for a short reach in a crowd, only those in the cells around `point`.
  GameObject* nearest_with_tag(std::string_view tag, vec3 point, float limit_squared) const;
  // An object by path ("Root/Child"), active or not; null when absent.
  GameObject* find(std::string_view path) const;
  template <class T>
  T* find_object_of_type() const {
    for (const auto& o : objects_)
      if (o->active_in_hierarchy() && !o->destroy_pending_)
        if (auto* t = o->template get_component<T>()) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> find_objects_of_type() const {
    std::vector<T*> out;
    for (const auto& o : objects_)
      if (o->active_in_hierarchy() && !o->destroy_pending_)
        for (auto* t : o->template get_components<T>()) out.push_back(t);
    return out;
  }
  // Root objects in creation order, templates excluded.
  std::vector<GameObject*> roots() const;
  size_t object_count() const { return objects_.size(); }
  // Counts every component added or destroyed: a lookup cached at one count
  // holds while the count stays.
  uint64_t component_changes() const { return component_changes_; }

  // --- moved objects -------------------------------------------------------
  // A service that mirrors poses (physics) watches the objects it holds and
  // takes, each time it syncs, those whose world pose changed since (they or
  // an ancestor moved), each once, in the order they first moved.
  void watch_transform(GameObject& o, bool watch) {
    o.change_listening([&] { o.watched_ = watch; });
  }
  std::vector<Handle> take_moved();

  // --- used by the scene loader --------------------------------------------
  // Between begin_batch and end_batch, new objects get no hooks; end_batch
  // then runs awake and on_enable over them in creation order.
  void begin_batch();
  void end_batch();
  // Destroys every root that is not keep-alive (scene change), hooks included.
  void clear_scene();
  void mark_template(GameObject* root);

  // --- deferred calls and routines (through Component) -----------------------
  void invoke(Component& c, std::string_view method, float delay);
  void cancel_invoke(Component& c, std::string_view method);
  bool is_invoking(const Component& c, std::string_view method) const;
  RoutineId start_routine(Component& c, Routine routine);
  void stop_routine(RoutineId id);
  void stop_all_routines(const Component& c);

 private:
  friend class GameObject;
  friend class Component;

  struct DeferredCall {
    Handle component;
    std::string method;
    double due;
  };
  struct RoutineSlot {
    RoutineId id;
    Handle owner;
    Routine::handle_type coro;
    double wake_time;
    uint64_t wake_frame;
  };
  struct DelayedDestroy {
    ObjectRef object;
    double due;
  };

  void register_component(GameObject& o, std::unique_ptr<Component> c);
  void became_active(GameObject& o);
  void became_inactive(GameObject& o);
  void enable_component(Component& c);
  void disable_component(Component& c);
  void queue_start(Component& c);
  void schedule_wait(RoutineSlot& slot);
  bool resume(RoutineSlot& slot);
  void run_starts();
  void run_deferred_calls();
  void run_routines();
  void end_of_frame();
  // The hook lists close ranks where enough components went.
  void tidy_hooks();
  static void run_hook(const HookList& list, void (Component::*hook)(), bool objects = true);
  // Disables it, runs on_destroy and leaves a gap in the hook lists; its memory goes at the sweep.
  void kill_component(Component& c);
  void delete_tree(GameObject* o);
  // Drops deleted objects from the tag index and the object list.
  void erase_dead_objects();
  void retag(GameObject& o, std::string tag);
  void file_tag(GameObject& o, std::string tag);  // retag, but for the listener counts
  // Closes ranks once a quarter of the list are gaps.
  static void tidy(TaggedObjects& list);
  static void renumber(TaggedObjects& list, size_t from);
  static bool found(const GameObject& o) {
    return o.handle_ && !o.destroy_pending_ && o.active_in_hierarchy();
  }
  GameObject* clone_tree(const GameObject& src, GameObject* parent,
                         std::vector<std::pair<Handle, Handle>>& objects,
                         std::vector<std::pair<Handle, Handle>>& components,
                         std::vector<Component*>& created);

  Content& content_;
  Store& store_;
  Log& log_;
  Random random_;
  Input input_;
  Time time_;
  std::unique_ptr<SceneManager> scenes_;
  std::vector<FrameService*> services_;
  std::map<std::type_index, std::shared_ptr<void>> owned_services_;

  std::vector<std::unique_ptr<GameObject>> objects_;  // creation order
  std::vector<Handle> moved_;                         // watched objects moved since take_moved
  uint64_t next_serial_ = 1;
  uint64_t component_changes_ = 0;
  // Objects by tag in creation order, "Untagged" left out (queries for it scan).
  // Mutable: a query first packs the positions of those that moved.
  mutable std::map<std::string, TaggedObjects, std::less<>> tagged_;
  // The components whose type overrides each per-frame hook, in creation order.
  HookList fixed_updates_, updates_, late_updates_;
  std::vector<Handle> pending_starts_;
  std::vector<Handle> pending_destroys_;
  std::vector<DelayedDestroy> delayed_destroys_;
  std::vector<Handle> pending_component_destroys_;
  // Destroyed since the last sweep: the objects the sweep drops from the lists,
  // and the live objects that lost a component.
  std::vector<GameObject*> dead_objects_, lost_components_;
  std::vector<DeferredCall> deferred_;
  std::vector<RoutineSlot> routines_;
  RoutineId next_routine_id_ = 1;
  RoutineId running_routine_ = 0;
  bool running_routine_stopped_ = false;
  bool sweep_due_ = false;  // something died since the last sweep
  int batch_depth_ = 0;
  std::vector<ObjectRef> batch_;
};

}  // namespace pq
