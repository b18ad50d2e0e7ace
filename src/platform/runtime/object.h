#pragma once
// Scene objects: a name, a tag, an active flag, a place in the hierarchy, a
// transform and components. Objects are owned by their World.

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/runtime/component.h"
#include "platform/runtime/handle.h"
#include "platform/runtime/math.h"
#include "platform/runtime/slab.h"

namespace pq {

class World;
struct TaggedObjects;

class alignas(64) GameObject {
 public:
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject();
  // Objects lie side by side in creation order (see slab.h).
  static void* operator new(std::size_t size) { return slab::allocate(size); }
  static void* operator new(std::size_t size, std::align_val_t) { return slab::allocate(size); }
  static void operator delete(void* block, std::size_t size) { slab::release(block, size); }
  static void operator delete(void* block, std::size_t size, std::align_val_t) {
    slab::release(block, size);
  }

  World& world() const { return *world_; }
  Handle handle() const { return handle_; }
  ObjectRef ref() { return ObjectRef(this); }

  const std::string& name() const { return name_; }
  void set_name(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void set_tag(std::string tag);
  bool compare_tag(std::string_view tag) const { return tag_ == tag; }

  // --- activation ----------------------------------------------------------
  bool active_self() const { return active_self_; }
  // Active itself and every ancestor active (kept up to date on every change).
  bool active_in_hierarchy() const { return active_in_hierarchy_; }
  void set_active(bool active);

  // Survives scene changes (applies to the root of its hierarchy).
  bool keep_alive() const { return keep_alive_; }
  void set_keep_alive(bool keep) { keep_alive_ = keep; }
  // Destroy was requested; the object goes at the end of the frame.
  bool destroy_pending() const { return destroy_pending_; }
  // Prefab templates are never active, updated, found or dumped.
  bool is_template() const { return template_; }

  // --- hierarchy -----------------------------------------------------------
  GameObject* parent() const { return parent_; }
  // Re-parents; keeps the world position and rotation when `keep_world`.
  void set_parent(GameObject* parent, bool keep_world = true);
  size_t child_count() const { return children_.size(); }
  GameObject* child(size_t index) const;
  GameObject* find_child(std::string_view name) const;
  const std::vector<GameObject*>& children() const { return children_; }
  // "Root/Child/Grandchild" from the scene root.
  std::string path() const;

  // --- transform -----------------------------------------------------------
  vec3 local_position() const { return local_position_; }
  quat local_rotation() const { return local_rotation_; }
  vec3 local_scale() const { return local_scale_; }
  void set_local_position(vec3 p) {
    local_position_ = p;
    moved();
  }
  void set_local_rotation(quat q) {
    local_rotation_ = glm::normalize(q);
    moved();
  }
  void set_local_scale(vec3 s) {
    local_scale_ = s;
    unit_scale_ = s == vec3(1.0f);
    moved();
  }
  // Its local scale is exactly 1: read without the cache line that holds it.
  bool unit_scale() const { return unit_scale_; }
  void set_local_euler(vec3 degrees) { set_local_rotation(euler_degrees(degrees)); }

  // A root's pose is its local one: no matrix work on the common path.
  vec3 position() const { return parent_ ? parent_->transform_point(local_position_) : local_position_; }
  quat rotation() const { return parent_ ? child_rotation() : local_rotation_; }
  void set_position(vec3 world_position);
  void set_rotation(quat world_rotation);
  void set_euler(vec3 degrees) { set_rotation(euler_degrees(degrees)); }
  vec3 euler() const { return to_euler_degrees(rotation()); }
  void translate(vec3 world_delta) { set_position(position() + world_delta); }

  vec3 forward() const { return rotation() * kForward; }
  vec3 right() const { return rotation() * kRight; }
  vec3 up() const { return rotation() * kUp; }
  // Turns so that forward points at `target` (with world up as up).
  void look_at(vec3 target);

  glm::mat4 world_matrix() const;
  vec3 transform_point(vec3 local) const { return vec3(world_matrix() * vec4(local, 1.0f)); }
  vec3 transform_direction(vec3 local) const { return rotation() * local; }
  vec3 inverse_transform_point(vec3 world) const {
    return vec3(glm::inverse(world_matrix()) * vec4(world, 1.0f));
  }

  // --- components ----------------------------------------------------------
  template <class T>
  T* add_component();
  Component* add_component(const TypeInfo& type);

  // By type id (a dynamic_cast once per component type, then a table).
  template <class T>
  T* get_component() const {
    for (const auto& c : components_)
      if (detail::is_a<T>(*c)) return as<T>(c.get());
    return nullptr;
  }
  template <class T>
  std::vector<T*> get_components() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (detail::is_a<T>(*c)) out.push_back(as<T>(c.get()));
    return out;
  }
  template <class T>
  T* get_component_in_children() const;
  Component* get_component(const TypeInfo& type) const;
  size_t component_count() const { return components_.size(); }
  // Which contact hooks (TypeInfo::Hooks::Contact bits) some component here may take.
  uint8_t contact_hooks() const { return contact_hooks_; }
  Component* component(size_t index) const { return components_[index].get(); }

 private:
  friend class World;
  friend struct TaggedObjects;
  explicit GameObject(World& world) : world_(&world) {}
  // Recomputes the cached activation of this object and everything below it.
  void refresh_active();
  // Marks it for destruction (World::destroy, a scene change, the world's end).
  void set_destroy_pending();
  // Tells its components whether it is live (active in the hierarchy and not being destroyed).
  void refresh_live();
  // Its world pose changed: lists it, and the watched and tagged objects
  // below it, for World::take_moved and the tag index.
  void moved();
  // Watched or tagged: someone keeps a list of its moves.
  bool listens() const { return watched_ || tag_list_; }
  // Keeps the counts of listeners below the objects above it, as this
  // subtree's own count changes by `delta` or the subtree comes or goes.
  void count_listeners_above(int32_t delta);
  // Runs `change` (to its watch or its tag) and keeps the counts above it.
  template <class Change>
  void change_listening(Change&& change) {
    bool was = listens();
    change();
    if (listens() != was) count_listeners_above(was ? -1 : 1);
  }
  int32_t listeners_here_and_below() const { return (listens() ? 1 : 0) + listeners_below_; }
  quat child_rotation() const;

  template <class T>
  static T* as(Component* c) {
    if constexpr (std::is_base_of_v<Component, T>) return static_cast<T*>(c);
    else return dynamic_cast<T*>(c);  // an interface beside Component
  }

  // What the frame reads of thousands of objects (queries, movers, the pose
  // sync) comes first, in one cache line.
  GameObject* parent_ = nullptr;
  Handle handle_;
  vec3 local_position_{0.0f};
  quat local_rotation_{1.0f, 0.0f, 0.0f, 0.0f};
  bool active_self_ = true;
  bool active_in_hierarchy_ = true;
  bool keep_alive_ = false;
  bool destroy_pending_ = false;
  bool template_ = false;
  bool watched_ = false;  // World::watch_transform
  bool moved_ = false;    // listed since the last World::take_moved
  uint8_t contact_hooks_ = 0;  // of its components' types; not cleared when one goes
  bool unit_scale_ = true;     // local_scale_ == 1
  World* world_;
  vec3 local_scale_{1.0f};
  uint64_t serial_ = 0;  // creation order
  std::string name_;
  std::string tag_ = "Untagged";
  TaggedObjects* tag_list_ = nullptr;  // the world's list of its tag; null when untagged
  uint32_t tag_slot_ = 0;              // its place there
  // Listening objects below it, so that a moving creature walks no model
  // nobody listens to. Never too low; too high would only walk more. Read
  // by moved() with the tag fields, in one cache line.
  int32_t listeners_below_ = 0;
  bool tag_stale_ = false;  // listed in tag_list_->stale
  std::vector<GameObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* GameObject::add_component() {
  return static_cast<T*>(add_component(type_of<T>()));
}

template <class T>
T* GameObject::get_component_in_children() const {
  if (auto* t = get_component<T>()) return t;
  for (auto* c : children_)
    if (auto* t = c->get_component_in_children<T>()) return t;
  return nullptr;
}

}  // namespace pq
