/*
 * Runs one game world: step() takes a frame through input, fixed steps, starts, updates, deferred
 * calls, routines, late updates and rendering, then frees what was destroyed. objects_ owns the
 * objects in creation order and each object owns its components; hook lists, tag lists and queues
 * refer to them by pointer or handle. Destruction has two stages: a death runs the hooks and gives
 * up the handle, and a later sweep closes the lists and frees the memory. Copies are built inside
 * a batch, so nothing in them wakes before the whole tree stands and its references are remapped.
 */
#include "platform/runtime/world.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/runtime/scene_manager.h"
#include "platform/store/store.h"

namespace pq {

namespace {
// A function-local static is built at the first call, so setups can be added during static
// initialisation in any order.
std::vector<std::pair<std::string, std::function<void(World&)>>>& world_setups() {
  static std::vector<std::pair<std::string, std::function<void(World&)>>> setups;
  return setups;
}
}  // namespace

// A known key has its setup replaced in place and keeps its turn. Worlds already built do not see
// the change, as only the constructor runs the setups.
void add_world_setup(const std::string& key, std::function<void(World&)> setup) {
  for (auto& [k, fn] : world_setups())
    if (k == key) {
      fn = std::move(setup);
      return;
    }
  world_setups().emplace_back(key, std::move(setup));
}

World::World(Content& content, Store& store, Log& log, uint64_t seed)
    : content_(content), store_(store), log_(log), random_(seed) {
  scenes_ = std::make_unique<SceneManager>(*this);
  for (auto& [key, setup] : world_setups()) setup(*this);
}

World::~World() {
  // Hooks run as on a quit, roots last-created first is not promised.
  for (auto& o : objects_)
    if (!o->parent_ && !o->destroy_pending_) o->set_destroy_pending();
  std::vector<GameObject*> roots;
  for (auto& o : objects_)
    if (!o->parent_) roots.push_back(o.get());
  // delete_tree() runs the hooks but frees no memory itself; the objects go at objects_.clear()
  // below, after the routines and the hook lists that refer to them.
  for (auto* r : roots) delete_tree(r);
  for (auto& r : routines_)
    if (r.coro) r.coro.destroy();
  routines_.clear();
  fixed_updates_.clear();
  updates_.clear();
  late_updates_.clear();
  objects_.clear();
  scenes_.reset();
  // The plain pointers go before their owners, and both after the objects, so owned services
  // outlive the objects' destructors.
  services_.clear();
  owned_services_.clear();
}

void World::remove_service(FrameService* service) { std::erase(services_, service); }

// ---------------------------------------------------------------------------
// The frame

void World::step(float dt) {
  // Written so that NaN fails the test too; added to time_ once, it would stay there for good.
  if (!(dt >= 0.0f) || !std::isfinite(dt)) dt = 0.0f;
  time_.delta_ = dt;
  time_.frame_++;
  time_.time_ += static_cast<double>(dt) * time_.scale_;

  // 1. input
  input_.new_frame();
  if (input_poll) input_poll(input_);

  // 2. fixed steps; components made since the last frame start first
  run_starts();
  time_.fixed_accumulator_ += static_cast<double>(dt) * time_.scale_;
  // With 0.05 s saved up, two steps run and about 0.01 s waits for the next frame. The 1e-7 lets a
  // step run when rounding leaves the sum a hair short of 0.02.
  for (int steps = 0; time_.fixed_accumulator_ >= Time::kFixedStep - 1e-7; ++steps) {
    // A long frame (a stall, a huge --dt) runs a few steps and drops the rest,
    // so one frame never takes longer and longer.
    if (steps == Time::kMaxFixedStepsPerFrame) {
      time_.fixed_accumulator_ = 0.0;
      break;
    }
    time_.fixed_accumulator_ -= Time::kFixedStep;
    run_hook(fixed_updates_, &Component::fixed_update);
    // By index, with the size read each turn, since a step may add a service and move the vector's
    // storage.
    for (size_t i = 0; i < services_.size(); ++i) services_[i]->fixed_step(Time::kFixedStep);
  }

  // 3. starts
  run_starts();

  // 4. update
  run_hook(updates_, &Component::update);

  // 5. deferred calls, routines
  run_deferred_calls();
  run_routines();

  // 6. late update
  // The models' clocks, most of this pass, read no object of theirs.
  run_hook(late_updates_, &Component::late_update, false);

  // 7. render
  if (on_render) on_render(*this);

  // 8. end of frame
  for (size_t i = 0; i < services_.size(); ++i) services_[i]->before_end_of_frame();
  // Rendering and the services come first, so objects queued by destroy() in this frame are still
  // in memory for them.
  end_of_frame();
  scenes_->end_of_frame();
  store_.end_frame();  // the frame's writes reach the disk together
}

// Components added by a hook wait for the next pass.
void World::run_hook(const HookList& hooked, void (Component::*hook)(), bool objects) {
  // Thousands of components lie apart in memory: each is asked for a few
  // turns ahead, and its object (with `objects`) once the component itself
  // has arrived. A hook may add to the list (read afresh each turn) or leave
  // gaps in it.
  const std::vector<Component*>& list = hooked.items();
  constexpr size_t kAhead = 8;
  size_t n = list.size();
  for (size_t i = 0; i < n; ++i) {
    if (i + 2 * kAhead < n) __builtin_prefetch(list[i + 2 * kAhead]);
    if (objects && i + kAhead < n) __builtin_prefetch(list[i + kAhead]->object_);
    // Being in the list is not enough: a component enters it when registered, before its start,
    // and may be switched off or dead by its turn.
    Component* c = list[i];
    if (c->started_ && !c->dead_ && c->is_active_and_enabled()) (c->*hook)();
  }
}

void World::run_starts() {
  // Starts may queue further starts (objects made in start): run until none are left.
  while (!pending_starts_.empty()) {
    // Swapped out because start() may queue more and grow pending_starts_ during the walk; those
    // form the next round.
    std::vector<Handle> starts;
    starts.swap(pending_starts_);
    for (Handle h : starts) {
      auto* c = static_cast<Component*>(component_slots().get(h));
      if (!c) continue;
      // Cleared before the tests, so a component found inactive here can be queued again when it
      // is next enabled.
      c->start_queued_ = false;
      if (c->started_ || c->dead_ || !c->is_active_and_enabled()) continue;
      // Set before the call: if start() switches its own component off and on, queue_start() sees
      // it as started and does not queue it again.
      c->started_ = true;
      c->start();
    }
  }
}

void World::run_deferred_calls() {
  // Due calls leave deferred_ before any of them runs, since a method may call invoke() and grow
  // it. A call made from here with no delay therefore runs a frame later.
  std::vector<DeferredCall> due;
  for (auto it = deferred_.begin(); it != deferred_.end();) {
    if (it->due <= time_.time_ + 1e-9) {
      due.push_back(std::move(*it));
      it = deferred_.erase(it);
    } else {
      ++it;
    }
  }
  // At time 5, calls due at 4.9 and 4.8 run in the order 4.8, 4.9. The sort is stable, so calls
  // due at the same moment keep their order.
  std::stable_sort(due.begin(), due.end(), [](auto& a, auto& b) { return a.due < b.due; });
  for (auto& call : due) {
    // Looked up for each call, as an earlier one may have killed the component.
    auto* c = static_cast<Component*>(component_slots().get(call.component));
    if (!c || c->dead_ || c->object().destroy_pending()) continue;
    const MethodInfo* m = c->type_info().find_method(call.method);
    if (!m) {
      log_.once("invoke:" + c->type_info().name + ":" + call.method,
                "deferred call: " + c->type_info().name + " has no method \"" + call.method +
                    "\" (object " + c->object().path() + ")");
      continue;
    }
    m->call(*c, std::monostate{});
  }
}

void World::end_of_frame() {
  // Due times count scaled time, so a time scale of 0 holds delayed destroys back.
  double now = time_.time_;
  for (auto it = delayed_destroys_.begin(); it != delayed_destroys_.end();) {
    if (it->due <= now + 1e-9) {
      if (GameObject* o = it->object.get()) destroy(o);
      it = delayed_destroys_.erase(it);
    } else {
      ++it;
    }
  }
  // on_destroy hooks may destroy more: loop until settled.
  while (!pending_destroys_.empty() || !pending_component_destroys_.empty()) {
    // By handle: a hook may have destroyed one at once since it was asked for.
    std::vector<Handle> objects;
    // Both queues are emptied before any hook runs, since hooks may queue more; those wait for the
    // next turn of the loop.
    objects.swap(pending_destroys_);
    std::vector<Handle> comps;
    comps.swap(pending_component_destroys_);
    for (Handle h : comps) {
      auto* c = static_cast<Component*>(component_slots().get(h));
      if (!c || c->dead_) continue;
      kill_component(*c);
      lost_components_.push_back(c->object_);
    }
    for (Handle h : objects)
      if (auto* o = static_cast<GameObject*>(object_slots().get(h))) delete_tree(o);
  }
  // Only after something was destroyed.
  if (!sweep_due_) return;
  // Deaths outside this function set it too: destroy_immediate() and clear_scene() free objects at
  // once but leave the hook lists to be tidied here.
  sweep_due_ = false;
  tidy_hooks();
  // Objects that live on without a component; a dying object's go with it.
  for (GameObject* o : lost_components_)
    std::erase_if(o->components_, [](const std::unique_ptr<Component>& c) { return c->dead_; });
  lost_components_.clear();
  erase_dead_objects();
}

// Frees the objects that delete_tree() has buried, after taking them out of the other lists that
// hold plain pointers to them.
void World::erase_dead_objects() {
  if (dead_objects_.empty()) return;
  // By creation number: the object list below is in that order.
  std::sort(dead_objects_.begin(), dead_objects_.end(),
            [](auto* a, auto* b) { return a->serial_ < b->serial_; });
  std::erase_if(lost_components_, [&](GameObject* o) {  // a hook may destroy at once mid-sweep
    return std::find(dead_objects_.begin(), dead_objects_.end(), o) != dead_objects_.end();
  });
  // Each leaves a gap in its tag's list.
  std::vector<TaggedObjects*> left;
  for (GameObject* o : dead_objects_) {
    TaggedObjects* list = o->tag_list_;
    if (!list) continue;
    // A stale entry left behind would make refresh() read the object after it is freed.
    if (o->tag_stale_) std::erase(list->stale, o);
    list->leave(o->tag_slot_);
    o->tag_list_ = nullptr;
    if (std::find(left.begin(), left.end(), list) == left.end()) left.push_back(list);
  }
  for (TaggedObjects* list : left) tidy(*list);
  // Objects stand in creation order: the list closes ranks from the first of
  // the dead on, found by its creation number, not by a pass over all.
  const std::vector<GameObject*>& dead = dead_objects_;
  // With objects 1 to 5 and 2 and 4 dead, the walk starts at 2; 3 moves into its place, 5 into the
  // next, and the last two entries are cut off. Both lists are sorted by serial, so one index into
  // dead keeps step.
  auto out = std::lower_bound(objects_.begin(), objects_.end(), dead.front()->serial_,
                              [](const std::unique_ptr<GameObject>& o, uint64_t s) { return o->serial_ < s; });
  size_t next = 0;
  for (auto it = out; it != objects_.end(); ++it) {
    if (next < dead.size() && it->get() == dead[next]) {
      ++next;
      continue;  // freed when its place is taken, or at the end
    }
    *out++ = std::move(*it);
  }
  objects_.erase(out, objects_.end());
  dead_objects_.clear();
}

// The hook lists dropped their dead at each death; they close ranks now and then.
void World::tidy_hooks() {
  for (auto* list : {&fixed_updates_, &updates_, &late_updates_}) list->tidy();
}

// Ends a component's life but leaves its memory in place. The hooks pair up: on_disable runs only
// if it was live, then on_destroy only if awake had run.
void World::kill_component(Component& c) {
  disable_component(c);
  stop_all_routines(c);
  if (c.awoken_) c.on_destroy();
  c.dead_ = true;
  ++component_changes_;
  sweep_due_ = true;
  for (auto* list : {&fixed_updates_, &updates_, &late_updates_}) list->remove(&c);
  // Comes last, so the handle still resolves while on_destroy runs; afterwards queued starts,
  // calls and routines no longer find the component.
  component_slots().remove(c.handle_);
}

void World::delete_tree(GameObject* o) {
  // Children die first, and each erases itself from its parent's children_, so the loop needs a
  // copy.
  std::vector<GameObject*> kids = o->children_;
  for (auto* k : kids) delete_tree(k);
  for (auto& c : o->components_)
    if (!c->dead_) kill_component(*c);
  sweep_due_ = true;  // the object itself goes at the sweep
  dead_objects_.push_back(o);
  // Done while parent_ still leads upward.
  o->count_listeners_above(-o->listeners_here_and_below());
  if (o->parent_) std::erase(o->parent_->children_, o);
  o->parent_ = nullptr;
  o->children_.clear();
  // Without a handle the object counts as gone although it still stands in objects_: destroy(),
  // clear_scene() and roots() test for that.
  object_slots().remove(o->handle_);
  o->handle_ = Handle{};  // swept at the end of the frame
}

// ---------------------------------------------------------------------------
// Lifecycle

void World::register_component(GameObject& o, std::unique_ptr<Component> c) {
  Component* raw = c.get();
  // Set after clone_tree() has copied the source's fields, so a copy ends up with its own owner
  // and handle.
  raw->object_ = &o;
  raw->world_ = this;
  raw->object_live_ = o.active_in_hierarchy() && !o.destroy_pending();
  raw->type_id_ = raw->type_info().id;
  raw->handle_ = component_slots().add(raw);
  ++component_changes_;
  o.components_.push_back(std::move(c));
  const TypeInfo::Hooks& hooks = raw->type_info().hooks;
  if (hooks.fixed_update) fixed_updates_.add(raw);
  if (hooks.update) updates_.add(raw);
  if (hooks.late_update) late_updates_.add(raw);
  o.contact_hooks_ |= hooks.contacts;
  // Inside a batch or on an inactive object the awake is put off; end_batch() or became_active()
  // makes up for it.
  if (batch_depth_ == 0 && o.active_in_hierarchy()) {
    raw->awoken_ = true;
    raw->awake();
    enable_component(*raw);
  }
}

void World::became_active(GameObject& o) {
  if (batch_depth_ > 0) return;
  // By index, as awake() may add components. One added that way has been woken by
  // register_component(), and awoken_ and live_ keep it from a second round.
  for (size_t i = 0; i < o.components_.size(); ++i) {
    if (!o.active_in_hierarchy()) return;  // a hook deactivated it again
    Component* c = o.components_[i].get();
    if (c->dead_) continue;
    if (!c->awoken_) {
      c->awoken_ = true;
      c->awake();
    }
    enable_component(*c);
  }
  // A copy, since hooks may move children; each is tested again for its parent and state before
  // its turn.
  std::vector<GameObject*> kids = o.children_;
  for (auto* k : kids)
    if (k->active_self_ && k->parent_ == &o && o.active_in_hierarchy()) became_active(*k);
}

void World::became_inactive(GameObject& o) {
  // Routines stop before on_disable runs. awoken_ and started_ stay set, so a return to active
  // brings on_enable again but no second awake or start.
  for (size_t i = 0; i < o.components_.size(); ++i) {
    Component* c = o.components_[i].get();
    if (c->dead_) continue;
    stop_all_routines(*c);
    disable_component(*c);
  }
  std::vector<GameObject*> kids = o.children_;
  for (auto* k : kids)
    if (k->active_self_ && k->parent_ == &o) became_inactive(*k);
}

void World::enable_component(Component& c) {
  if (c.live_ || c.dead_ || !c.awoken_ || !c.enabled_ || !c.object_->active_in_hierarchy()) return;
  // Set before the hook, so a hook that disables its own component finds it live and gets its
  // on_disable. The start is queued even then; run_starts() tests the state again.
  c.live_ = true;
  c.on_enable();
  queue_start(c);
}

void World::disable_component(Component& c) {
  if (!c.live_) return;
  c.live_ = false;
  c.on_disable();
}

void World::queue_start(Component& c) {
  if (c.started_ || c.start_queued_) return;
  c.start_queued_ = true;
  // Queued by handle, since the component may die before the starts run.
  pending_starts_.push_back(c.handle_);
}

// Batches nest; only the end of the outermost one wakes anything.
void World::begin_batch() { ++batch_depth_; }

void World::end_batch() {
  if (--batch_depth_ > 0) return;
  std::vector<ObjectRef> batch;
  // Emptied first, so a batch opened by an awake() below collects and wakes its own objects.
  batch.swap(batch_);
  for (auto& r : batch) {
    GameObject* o = r.get();
    if (!o || !o->active_in_hierarchy()) continue;
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      // Tested for each component, because the awake() before it may have killed it or deactivated
      // the object.
      if (c->dead_ || c->awoken_ || !o->active_in_hierarchy()) continue;
      c->awoken_ = true;
      c->awake();
      enable_component(*c);
    }
  }
}

// ---------------------------------------------------------------------------
// Objects

GameObject* World::create_object(std::string name, GameObject* parent) {
  auto o = std::unique_ptr<GameObject>(new GameObject(*this));
  GameObject* raw = o.get();
  raw->name_ = std::move(name);
  // Serials only grow and objects are appended, so objects_ stays sorted by serial;
  // erase_dead_objects() relies on that for its search.
  raw->serial_ = next_serial_++;
  raw->handle_ = object_slots().add(raw);
  objects_.push_back(std::move(o));
  if (parent) {
    raw->parent_ = parent;
    parent->children_.push_back(raw);
    // What is created under a template becomes one too; clone_tree() clears the mark on its
    // copies.
    if (parent->template_) raw->template_ = true;
    raw->refresh_active();
  }
  if (batch_depth_ > 0) batch_.push_back(ObjectRef(raw));
  return raw;
}

namespace {
// Maps handles from a copied tree to its copy. With A copied as B, a reference to A becomes one to
// B, while a reference to something outside the tree comes back unchanged. It refers to the
// caller's lists, which must outlive it.
class PairRemap : public Remap {
 public:
  PairRemap(const std::vector<std::pair<Handle, Handle>>& objects,
            const std::vector<std::pair<Handle, Handle>>& components)
      : objects_(objects), components_(components) {}
  Handle object(Handle h) const override { return lookup(objects_, h); }
  Handle component(Handle h) const override { return lookup(components_, h); }

 private:
  static Handle lookup(const std::vector<std::pair<Handle, Handle>>& map, Handle h) {
    for (auto& [from, to] : map)
      if (from == h) return to;
    return h;
  }
  const std::vector<std::pair<Handle, Handle>>& objects_;
  const std::vector<std::pair<Handle, Handle>>& components_;
};
}  // namespace

// Copies a subtree from the top down, appending to the three lists. It needs an open batch, or
// components would wake half built, with references still pointing into the source.
GameObject* World::clone_tree(const GameObject& src, GameObject* parent,
                              std::vector<std::pair<Handle, Handle>>& objects,
                              std::vector<std::pair<Handle, Handle>>& components,
                              std::vector<Component*>& created) {
  GameObject* o = create_object(src.name_, parent);
  o->template_ = false;
  o->set_tag(src.tag_);
  // Set before any component is registered, because register_component() reads the active state
  // into object_live_.
  o->active_self_ = src.active_self_;
  o->refresh_active();
  o->local_position_ = src.local_position_;
  o->local_rotation_ = src.local_rotation_;
  o->local_scale_ = src.local_scale_;
  o->unit_scale_ = src.unit_scale_;
  objects.emplace_back(src.handle_, o->handle_);
  for (const auto& sc : src.components_) {
    if (sc->dead_) continue;
    const TypeInfo& type = sc->type_info();
    // A type without create is not copied, so references to such a component keep pointing at the
    // source's.
    if (!type.create) continue;
    auto c = type.create();
    Component* raw = c.get();
    type.copy(type.self(raw), type.const_self(sc.get()));
    raw->enabled_ = sc->enabled_;
    register_component(*o, std::move(c));
    components.emplace_back(sc->handle_, raw->handle_);
    created.push_back(raw);
  }
  for (const GameObject* k : src.children_) clone_tree(*k, o, objects, components, created);
  return o;
}

GameObject* World::instantiate(const GameObject& source, vec3 position, quat rotation,
                               GameObject* parent) {
  begin_batch();
  std::vector<std::pair<Handle, Handle>> objects, components;
  std::vector<Component*> created;
  GameObject* root = clone_tree(source, parent, objects, components, created);
  // Only now, with the whole tree copied, as a component may refer to one that comes later in it.
  PairRemap remap(objects, components);
  for (Component* c : created) c->type_info().remap(c->type_info().self(c), remap);
  // Placed before end_batch(), so each awake() sees the copy where it was asked for.
  root->set_position(position);
  root->set_rotation(rotation);
  end_batch();
  return root;
}

GameObject* World::instantiate(const GameObject& source) {
  return instantiate(source, source.position(), source.rotation());
}

void World::destroy(GameObject* object, float delay) {
  if (!object || object->destroy_pending_ || !object->handle_) return;
  if (delay > 0.0f) {
    // Nothing is marked yet, so the object lives on until then. At time 10 a delay of 2 falls due
    // at 12.
    delayed_destroys_.push_back({ObjectRef(object), time_.time_ + delay});
    return;
  }
  // The whole subtree is marked at once, but only its root is queued: delete_tree() reaches the
  // children from there.
  std::vector<GameObject*> stack{object};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    o->set_destroy_pending();
    for (auto* k : o->children_) stack.push_back(k);
  }
  pending_destroys_.push_back(object->handle_);
}

void World::destroy(Component* component) {
  if (!component || component->dead_) return;
  // Asking twice queues the handle twice; end_of_frame() skips the second, as the first has killed
  // the component.
  pending_component_destroys_.push_back(component->handle_);
}

void World::destroy_immediate(GameObject* object) {
  if (!object || !object->handle_) return;
  delete_tree(object);
  erase_dead_objects();  // the hook lists dropped its components already: a hook under way keeps its place
}

void World::clear_scene() {
  std::vector<GameObject*> doomed;
  for (auto& o : objects_)
    if (!o->parent_ && !o->keep_alive_ && !o->template_ && o->handle_) doomed.push_back(o.get());
  // All are marked before the first dies, so hooks run by delete_tree() see every doomed root as
  // going.
  for (auto* o : doomed) o->set_destroy_pending();
  for (auto* o : doomed) delete_tree(o);
  erase_dead_objects();
}

void World::mark_template(GameObject* root) {
  std::vector<GameObject*> stack{root};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    o->template_ = true;
    for (auto* k : o->children_) stack.push_back(k);
  }
  root->refresh_active();
  root->keep_alive_ = true;
}

// ---------------------------------------------------------------------------
// Queries

std::vector<Handle> World::take_moved() {
  // The list and the moved_ flags are cleared together, so the two agree. Handles of objects that
  // have died since stay in the result; the caller must expect them.
  std::vector<Handle> out;
  out.swap(moved_);
  for (Handle h : out)
    if (auto* o = static_cast<GameObject*>(object_slots().get(h))) o->moved_ = false;
  return out;
}

// Must run before x, y and z are read for a query: until then a stale slot holds an old position
// or the zeros from append().
void TaggedObjects::refresh() {
  for (GameObject* o : stale) {
    put(o->tag_slot_, o->position());
    o->tag_stale_ = false;
  }
  stale.clear();
}

void TaggedObjects::append(GameObject* o) {
  // The zeros only hold the place, as file_tag() marks the object stale. A built grid needs the
  // slot too, because its place() indexes the keys by slot.
  objects.push_back(o);
  for (auto* v : {&x, &y, &z}) v->push_back(0.0f);
  if (grid.built()) grid.add_slot();
}

void TaggedObjects::leave(size_t i) {
  // The other slots keep their numbers. The infinite x makes every distance to the gap infinite,
  // so no scan picks it and its null pointer is not followed.
  objects[i] = nullptr;
  put(i, vec3(std::numeric_limits<float>::infinity(), 0.0f, 0.0f));
  ++gaps;
}

void TaggedObjects::close_ranks() {
  grid.forget();  // slots renumbered
  // kept never passes i, so no slot is overwritten before it is read. Of A, gap, C, the last moves
  // from slot 2 to 1; the caller must then renumber.
  size_t kept = 0;
  for (size_t i = 0; i < objects.size(); ++i) {
    if (!objects[i]) continue;
    objects[kept] = objects[i];
    put(kept, {x[i], y[i], z[i]});
    ++kept;
  }
  objects.resize(kept);
  for (auto* v : {&x, &y, &z}) v->resize(kept);
  gaps = 0;
}

// Entries from i on move up by one, so the caller must renumber here as well.
void TaggedObjects::insert(size_t i, GameObject* o) {
  grid.forget();  // slots renumbered
  objects.insert(objects.begin() + static_cast<std::ptrdiff_t>(i), o);
  for (auto* v : {&x, &y, &z}) v->insert(v->begin() + static_cast<std::ptrdiff_t>(i), 0.0f);
}

void World::tidy(TaggedObjects& list) {
  // Closing ranks costs a pass over the list, so it waits until a quarter are gaps: of 100 slots,
  // 24 gaps stay and 25 are closed.
  if (list.gaps * 4 < list.objects.size()) return;
  list.close_ranks();
  renumber(list, 0);
}

void World::renumber(TaggedObjects& list, size_t from) {
  for (size_t i = from; i < list.objects.size(); ++i)
    if (GameObject* o = list.objects[i]) o->tag_slot_ = static_cast<uint32_t>(i);
}

void World::retag(GameObject& o, std::string tag) {
  o.change_listening([&] { file_tag(o, std::move(tag)); });
}

void World::file_tag(GameObject& o, std::string tag) {
  // tag_slot_ and the stale entry belong to the old list, so both are settled there before the new
  // tag is filed.
  if (TaggedObjects* old = o.tag_list_) {
    if (o.tag_stale_) std::erase(old->stale, &o);
    old->leave(o.tag_slot_);
    o.tag_list_ = nullptr;
    o.tag_stale_ = false;
    tidy(*old);
  }
  o.tag_ = std::move(tag);
  // These objects are in no list; queries for this tag walk objects_ instead.
  if (o.tag_ == "Untagged") return;
  TaggedObjects& list = tagged_[o.tag_];
  // The newest object goes last; an older one retagged finds its place.
  GameObject* last = nullptr;
  // Gaps at the end are passed over to reach the last living entry.
  for (size_t i = list.objects.size(); i > 0 && !last; --i) last = list.objects[i - 1];
  if (!last || last->serial_ < o.serial_) {
    o.tag_slot_ = static_cast<uint32_t>(list.objects.size());
    list.append(&o);
  } else {
    // The search reads serial_ through the entries, so no gap may remain. Among serials 3, 8 and
    // 9, an object with serial 5 goes to slot 1.
    list.close_ranks();
    auto at =
        std::upper_bound(list.objects.begin(), list.objects.end(), o.serial_,
                         [](uint64_t serial, const GameObject* x) { return serial < x->serial_; });
    size_t slot = static_cast<size_t>(at - list.objects.begin());
    list.insert(slot, &o);
    renumber(list, 0);
  }
  // Keeps the address of a value in tagged_, which must therefore not move when other tags are
  // added.
  o.tag_list_ = &list;
  // Packed at the next query: a copy's position is set after its tag.
  o.tag_stale_ = true;
  list.stale.push_back(&o);
}

GameObject* World::nearest_with_tag(std::string_view tag, vec3 point, float limit_squared) const {
  GameObject* nearest = nullptr;
  // The limit itself is out: with 25, an object at distance exactly 5 is refused. found() is asked
  // only about an object that beats the best so far.
  float best = limit_squared;
  auto consider = [&](GameObject& o, vec3 at) {
    vec3 d = point - at;
    float s = glm::dot(d, d);
    if (s < best && found(o)) {
      nearest = &o;
      best = s;
    }
  };
  if (tag == "Untagged") {
    for (const auto& o : objects_)
      if (o->tag_ == tag) consider(*o, o->position());
    return nearest;
  }
  auto it = tagged_.find(tag);
  if (it == tagged_.end()) return nullptr;
  TaggedObjects& list = it->second;
  list.refresh();
  // A short reach in a crowd reads the cells around the point.
  float reach = TagGrid::reach_of(limit_squared);
  // A limit of 100 reaches 10.011, so around (0, 0) cells -2 to 1 are read each way, 16 in all.
  // The cells ignore y, which can only add to a distance.
  if (TagGrid::serves(list.objects.size(), point.x, point.z, reach)) {
    if (!list.grid.built()) list.grid.build(list.x, list.z);
    uint32_t nearest_slot = 0;
    list.grid.for_each_near(point.x, point.z, reach, [&](uint32_t i) {
      vec3 d = point - vec3(list.x[i], list.y[i], list.z[i]);
      float s = glm::dot(d, d);
      // The cells come in no order: on a tie the earlier slot wins, as in a scan.
      if ((s < best || (s == best && nearest && i < nearest_slot)) && found(*list.objects[i])) {
        nearest = list.objects[i];
        best = s;
        nearest_slot = i;
      }
    });
    return nearest;
  }
  // Eight distances at a time, added as glm::dot adds them; a group is looked
  // at one by one only when it holds one nearer than the best so far, which
  // in a crowd is a few groups of hundreds.
  using Lanes = float __attribute__((vector_size(16)));
  const size_t n = list.objects.size();
  const Lanes px = {point.x, point.x, point.x, point.x}, py = {point.y, point.y, point.y, point.y},
              pz = {point.z, point.z, point.z, point.z};
  auto squared = [&](size_t at) {
    Lanes xs, ys, zs;
    // Copied with memcpy, since the floats at this index need not lie on the 16-byte boundary that
    // a Lanes object has.
    std::memcpy(&xs, &list.x[at], sizeof xs);
    std::memcpy(&ys, &list.y[at], sizeof ys);
    std::memcpy(&zs, &list.z[at], sizeof zs);
    Lanes dx = px - xs, dy = py - ys, dz = pz - zs;
    return dx * dx + dy * dy + dz * dz;
  };
  size_t i = 0;
  // With 20 slots the groups start at 0 and 8, and slots 16 to 19 are left to the loop after this
  // one.
  for (; i + 8 <= n; i += 8) {
    Lanes s[2] = {squared(i), squared(i + 4)};
    // Compares with the best from before the group; the inner loop tests each lane again, because
    // best shrinks as it goes.
    auto nearer = (s[0] < best) | (s[1] < best);
    if (!(nearer[0] | nearer[1] | nearer[2] | nearer[3])) continue;
    for (size_t k = 0; k < 8; ++k)
      if (s[k / 4][k % 4] < best && found(*list.objects[i + k])) {
        nearest = list.objects[i + k];
        best = s[k / 4][k % 4];
      }
  }
  for (; i < n; ++i)
    if (list.objects[i]) consider(*list.objects[i], {list.x[i], list.y[i], list.z[i]});
  return nearest;
}

GameObject* World::find_with_tag(std::string_view tag) const {
  if (tag == "Untagged") {
    for (const auto& o : objects_)
      if (o->tag_ == tag && found(*o)) return o.get();
    return nullptr;
  }
  auto it = tagged_.find(tag);
  if (it == tagged_.end()) return nullptr;
  // The list is in creation order, so the oldest match wins.
  for (GameObject* o : it->second.objects)
    if (o && found(*o)) return o;
  return nullptr;
}

std::vector<GameObject*> World::find_all_with_tag(std::string_view tag) const {
  std::vector<GameObject*> out;
  for_each_with_tag(tag, [&](GameObject& o) { out.push_back(&o); });
  return out;
}

// Takes the path one name at a time and backs up on failure: for door/handle, a first door without
// a handle does not end the search, and the next door is tried.
static GameObject* find_below(const std::vector<GameObject*>& level, std::string_view path) {
  size_t slash = path.find('/');
  std::string_view head = path.substr(0, slash);
  for (auto* o : level) {
    if (o->name() != head) continue;
    if (slash == std::string_view::npos) return o;
    if (auto* hit = find_below(o->children(), path.substr(slash + 1))) return hit;
  }
  return nullptr;
}

GameObject* World::find(std::string_view path) const {
  if (path.empty()) return nullptr;
  // roots() walks every object, so each find() costs a pass over the world.
  return find_below(roots(), path);
}

std::vector<GameObject*> World::roots() const {
  std::vector<GameObject*> out;
  for (const auto& o : objects_)
    if (!o->parent_ && !o->template_ && o->handle_) out.push_back(o.get());
  return out;
}

// ---------------------------------------------------------------------------
// Deferred calls and routines

void World::invoke(Component& c, std::string_view method, float delay) {
  // A negative delay counts as 0. Such a call made in update runs in the same frame, as deferred
  // calls come after it.
  deferred_.push_back({c.handle_, std::string(method), time_.time_ + std::max(0.0f, delay)});
}

// An empty method means all calls of this component; is_invoking() reads it the same way.
void World::cancel_invoke(Component& c, std::string_view method) {
  std::erase_if(deferred_, [&](const DeferredCall& d) {
    return d.component == c.handle_ && (method.empty() || d.method == method);
  });
}

bool World::is_invoking(const Component& c, std::string_view method) const {
  for (auto& d : deferred_)
    if (d.component == c.handle_ && (method.empty() || d.method == method)) return true;
  return false;
}

void World::schedule_wait(RoutineSlot& slot) {
  // A wait of 0.5 s begun in frame 100 at time 2 ends in the first frame from 101 on whose time
  // reaches 2.5. Other kinds end in the next frame.
  const RoutineWait& w = slot.coro.promise().wait;
  slot.wake_frame = time_.frame_ + 1;
  slot.wake_time = w.kind == RoutineWait::Kind::Seconds ? time_.time_ + w.seconds : 0.0;
}

// Resumes the routine once. Returns false when it has ended (and is destroyed).
bool World::resume(RoutineSlot& slot) {
  // Saved because a routine may start another, which start_routine() resumes at once, inside this
  // call.
  RoutineId outer = running_routine_;
  bool outer_stopped = running_routine_stopped_;
  running_routine_ = slot.id;
  running_routine_stopped_ = false;
  Routine::handle_type h = slot.coro;
  h.resume();
  bool stopped = running_routine_stopped_;
  running_routine_ = outer;
  running_routine_stopped_ = outer_stopped;
  if (stopped || h.done()) {
    h.destroy();
    return false;
  }
  return true;
}

RoutineId World::start_routine(Component& c, Routine routine) {
  Routine::handle_type h = routine.release();
  if (!h) return 0;
  RoutineId id = next_routine_id_++;
  // The caller still gets an id, though no routine has it.
  if (c.dead_ || !c.object_->active_in_hierarchy()) {
    h.destroy();  // like the engines we know: no routines on inactive objects
    return id;
  }
  RoutineSlot slot{id, c.handle_, h, 0.0, 0};
  // Runs up to the first suspension right away; a routine that ends there takes no slot.
  if (!resume(slot)) return id;
  schedule_wait(slot);
  routines_.push_back(slot);
  return id;
}

void World::stop_routine(RoutineId id) {
  if (id == 0) return;
  // A routine that stops itself is still executing and cannot be destroyed yet, so it is flagged
  // and resume() destroys it once it suspends.
  if (id == running_routine_) {
    running_routine_stopped_ = true;
    return;
  }
  for (auto& r : routines_)
    if (r.id == id && r.coro) {
      r.coro.destroy();
      // The slot stays, empty, since run_routines() may be walking the list by index; it drops
      // such slots at its end.
      r.coro = {};
    }
}

void World::stop_all_routines(const Component& c) {
  for (auto& r : routines_) {
    if (r.owner != c.handle_ || !r.coro) continue;
    if (r.id == running_routine_) {
      running_routine_stopped_ = true;
      continue;
    }
    r.coro.destroy();
    r.coro = {};
  }
}

void World::run_routines() {
  size_t n = routines_.size();
  for (size_t i = 0; i < n; ++i) {
    if (!routines_[i].coro) continue;
    // A copy, because the routine may start others, and the growing vector would leave a reference
    // dangling.
    RoutineSlot slot = routines_[i];
    // Only the object's state counts here: a component that is merely disabled keeps its routines
    // running.
    auto* owner = static_cast<Component*>(component_slots().get(slot.owner));
    if (!owner || owner->dead_ || owner->object().destroy_pending() ||
        !owner->object().active_in_hierarchy()) {
      routines_[i].coro.destroy();
      routines_[i].coro = {};
      continue;
    }
    if (time_.frame_ < slot.wake_frame || time_.time_ + 1e-9 < slot.wake_time) continue;
    bool alive = resume(slot);
    // The vector may have grown during the resume; index i still names this slot.
    if (!routines_[i].coro) continue;  // stopped from outside while running is caught in resume
    if (!alive) {
      routines_[i].coro = {};
      continue;
    }
    // Written to the vector's slot, not the copy, or the new wake time would be lost.
    schedule_wait(routines_[i]);
  }
  std::erase_if(routines_, [](const RoutineSlot& r) { return !r.coro; });
}

}  // namespace pq
