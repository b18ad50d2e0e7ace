/*
 * Gathers the triangles of colliders that stay put, either from a live world or from a parsed
 * scene whose objects do not exist yet. Both walks go down the object tree, drop inactive branches
 * whole and append to one NavGeometry. They have to agree on what counts, or a mesh built during
 * loading would differ from one rebuilt later from the live objects.
 */
#include "platform/nav/nav_geometry.h"

#include <memory>

#include "platform/nav/nav_agent.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/colliders.h"
#include "platform/physics/rigid_body.h"
#include "platform/runtime/scene_file.h"
#include "platform/runtime/world.h"

namespace pq {

namespace {

bool moves(const Component* c) {
  return dynamic_cast<const RigidBody*>(c) || dynamic_cast<const CharacterController*>(c) ||
         dynamic_cast<const NavAgent*>(c);
}

void collect_tree(const GameObject& o, NavGeometry& out) {
  if (!o.active_in_hierarchy()) return;
  bool movable = false;
  // The full component list is checked first, since a body may come after the collider it moves. A
  // movable object loses only its own colliders; its children are still visited.
  for (size_t i = 0; i < o.component_count(); ++i) movable = movable || (o.component(i)->enabled() && moves(o.component(i)));
  if (!movable)
    for (size_t i = 0; i < o.component_count(); ++i) {
      auto* c = dynamic_cast<const Collider*>(o.component(i));
      if (c && c->enabled() && !c->is_trigger && component_slots().get(c->handle()) == c)
        append_triangles(c->world_shape(), out.verts, out.tris);
    }
  for (const GameObject* k : o.children()) collect_tree(*k, out);
}

// The scene file's objects, placed as the live objects will be.
void collect_desc(const ObjectDesc& d, vec3 parent_pos, quat parent_rot, vec3 parent_scale, NavGeometry& out) {
  if (!d.active) return;
  // Scale, then rotate, then shift: under a parent at x = 5 with scale 2 and no rotation, a child
  // at x = 1 lands at x = 7.
  vec3 pos = parent_pos + parent_rot * (parent_scale * d.position);
  quat rot = glm::normalize(parent_rot * d.rotation);
  vec3 scale = parent_scale * d.scale;
  // Only our own physics types are made here, off the main thread.
  std::vector<std::unique_ptr<Component>> made;
  bool movable = false;
  for (const ComponentDesc& cd : d.components) {
    if (!cd.type || !cd.enabled) continue;
    if (cd.type == &type_of<RigidBody>() || cd.type == &type_of<CharacterController>() ||
        cd.type == &type_of<NavAgent>())
      movable = true;
    if (cd.type != &type_of<BoxCollider>() && cd.type != &type_of<SphereCollider>() &&
        cd.type != &type_of<CapsuleCollider>())
      continue;
    auto c = cd.type->create();
    // Collider fields are plain values: no references to resolve.
    ReadContext ctx(nullptr);
    if (cd.type->read(cd.type->self(c.get()), cd.fields, ctx)) made.push_back(std::move(c));
  }
  if (!movable)
    for (auto& c : made) {
      auto* col = static_cast<Collider*>(c.get());
      // A mirroring (negative) scale is made positive for the shape's size only; pos and the scale
      // handed to the children keep the sign.
      if (!col->is_trigger) append_triangles(place(col->local_shape(glm::abs(scale)), pos, rot), out.verts, out.tris);
    }
  for (const ObjectDesc& k : d.children) collect_desc(k, pos, rot, scale, out);
}

}  // namespace

NavGeometry collect_nav_geometry(const World& world) {
  NavGeometry out;
  for (const GameObject* r : world.roots())
    if (!r->destroy_pending()) collect_tree(*r, out);
  return out;
}

NavGeometry collect_nav_geometry(const SceneDesc& scene) {
  NavGeometry out;
  for (const ObjectDesc& r : scene.roots) collect_desc(r, vec3(0.0f), quat(1, 0, 0, 0), vec3(1.0f), out);
  return out;
}

}  // namespace pq
