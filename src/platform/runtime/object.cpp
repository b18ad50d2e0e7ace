/*
 * Keeps each object's place, pose and activation consistent as the hierarchy changes. Poses are
 * stored relative to the parent and worked out by walking up the chain, while activation is cached
 * and pushed down by refresh_active, which also updates the live flag in the components. Pose
 * changes end in moved, which queues listening objects for the world and the tag index. Retagging,
 * activation changes and new components are handed to the World.
 */
#include "platform/runtime/object.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/runtime/world.h"

namespace pq {

GameObject::~GameObject() = default;

Handle detail::handle_of(const GameObject* o) { return o->handle(); }
Handle detail::handle_of(const Component* c) { return c->handle(); }

void GameObject::set_tag(std::string tag) {
  if (tag == tag_) return;
  world_->retag(*this, std::move(tag));
}

void GameObject::refresh_active() {
  // Reads the parent's cached flag, so the parent must be up to date first; the recursion runs top
  // down for that reason.
  active_in_hierarchy_ = active_self_ && !template_ && (!parent_ || parent_->active_in_hierarchy_);
  refresh_live();
  for (auto* k : children_) k->refresh_active();
}

void GameObject::set_destroy_pending() {
  destroy_pending_ = true;
  refresh_live();
}

void GameObject::refresh_live() {
  bool live = active_in_hierarchy_ && !destroy_pending_;
  for (auto& c : components_) c->object_live_ = live;
}

void GameObject::moved() {
  // The flag lists an object once however often it moves; its children are still visited, since
  // they carry flags of their own.
  if (watched_ && !moved_) {
    moved_ = true;
    world_->moved_.push_back(handle_);
  }
  if (tag_list_ && !tag_stale_) {
    tag_stale_ = true;
    tag_list_->stale.push_back(this);
  }
  if (listeners_below_)
    for (auto* k : children_) k->moved();
}

void GameObject::count_listeners_above(int32_t delta) {
  if (delta == 0) return;
  for (GameObject* p = parent_; p; p = p->parent_) p->listeners_below_ += delta;
}

void GameObject::set_active(bool active) {
  if (active_self_ == active) return;
  bool was = active_in_hierarchy();
  active_self_ = active;
  refresh_active();
  bool now = active_in_hierarchy();
  // Switching on a child under an inactive parent changes only its own flag, so the world hears
  // nothing.
  if (was == now) return;
  if (now) world_->became_active(*this);
  else world_->became_inactive(*this);
}

void GameObject::set_parent(GameObject* parent, bool keep_world) {
  if (parent == parent_) return;
  for (GameObject* p = parent; p; p = p->parent_)
    if (p == this) return;  // would make a cycle
  // Taken before relinking, as both are computed through the old parent.
  vec3 world_pos = position();
  quat world_rot = rotation();
  bool was = active_in_hierarchy();
  int32_t carried = listeners_here_and_below();
  // This walk follows parent_, so the subtree's listeners leave the old ancestors here and join
  // the new ones after the relink.
  count_listeners_above(-carried);
  if (parent_) std::erase(parent_->children_, this);
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  count_listeners_above(carried);
  refresh_active();
  moved();
  if (keep_world) {
    set_position(world_pos);
    set_rotation(world_rot);
  }
  bool now = active_in_hierarchy();
  if (was != now) {
    if (now) world_->became_active(*this);
    else world_->became_inactive(*this);
  }
}

GameObject* GameObject::child(size_t index) const {
  return index < children_.size() ? children_[index] : nullptr;
}

GameObject* GameObject::find_child(std::string_view name) const {
  for (auto* c : children_)
    if (c->name_ == name) return c;
  return nullptr;
}

std::string GameObject::path() const {
  if (!parent_) return name_;
  return parent_->path() + "/" + name_;
}

glm::mat4 GameObject::world_matrix() const {
  glm::mat4 local = glm::translate(glm::mat4(1.0f), local_position_) * glm::mat4_cast(local_rotation_) *
                    glm::scale(glm::mat4(1.0f), local_scale_);
  return parent_ ? parent_->world_matrix() * local : local;
}

quat GameObject::child_rotation() const { return glm::normalize(parent_->rotation() * local_rotation_); }

void GameObject::set_position(vec3 world_position) {
  // Under an unrotated parent at x = 10 with scale 2, world x = 14 becomes local x = 2.
  local_position_ = parent_ ? parent_->inverse_transform_point(world_position) : world_position;
  moved();
}

void GameObject::set_rotation(quat world_rotation) {
  world_rotation = glm::normalize(world_rotation);
  // With the parent turned 30 degrees about Y, a world turn of 90 is stored as 60.
  local_rotation_ =
      parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * world_rotation) : world_rotation;
  moved();
}

void GameObject::look_at(vec3 target) {
  vec3 d = target - position();
  if (glm::length(d) < 1e-6f) return;
  set_rotation(look_rotation(d));
}

Component* GameObject::add_component(const TypeInfo& type) {
  if (!type.create) return nullptr;
  auto c = type.create();
  Component* raw = c.get();
  world_->register_component(*this, std::move(c));
  return raw;
}

Component* GameObject::get_component(const TypeInfo& type) const {
  // Matches the exact type: unlike the template version, asking for a base type does not find a
  // derived component.
  for (const auto& c : components_)
    if (&c->type_info() == &type) return c.get();
  return nullptr;
}

}  // namespace pq
