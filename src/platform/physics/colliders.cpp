/*
 * Turns collider fields and the object's scale into the shapes physics is built from. local_shape
 * sizes a part in the object's frame, and world_shape then places it by position and rotation.
 * Enabling or disabling only marks the object; its records are rebuilt at the next sync, so a
 * field changed later waits for another rebuild.
 */
#include "platform/physics/colliders.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/physics_world.h"
#include "platform/runtime/world.h"

namespace pq {

// A factor of exactly 1 changes no product, so it is skipped unread: the
// pose sync of a moving crowd reads only the first cache line of each.
vec3 world_scale(const GameObject& object) {
  vec3 s(1.0f);
  for (const GameObject* p = &object; p; p = p->parent())
    if (!p->unit_scale()) s *= p->local_scale();
  // Mirroring is dropped: scales of 2 and -3 give 6.
  return glm::abs(s);
}

ShapePart Collider::world_shape() const {
  return place(local_shape(world_scale(object())), object().position(), object().rotation());
}

void Collider::on_enable() { PhysicsWorld::of(world()).invalidate(object()); }
void Collider::on_disable() {
  // Looked up without creating it, so disabling never brings a physics world into being.
  if (auto* physics = world().find_service<PhysicsWorld>()) physics->invalidate(object());
}

ShapePart BoxCollider::local_shape(vec3 scale) const {
  ShapePart p;
  p.kind = ShapePart::Kind::Box;
  p.center = center * scale;
  p.half_extents = glm::max(glm::abs(size * scale) * 0.5f, vec3(1e-3f));
  return p;
}

void BoxCollider::reflect(TypeBuilder<BoxCollider>& t) {
  reflect_collider(t);
  t.field("size", &BoxCollider::size);
}

ShapePart SphereCollider::local_shape(vec3 scale) const {
  ShapePart p;
  p.kind = ShapePart::Kind::Sphere;
  p.center = center * scale;
  // A sphere cannot stretch, so the largest scale wins: radius 0.5 under (1, 3, 2) becomes 1.5.
  p.radius = std::max(std::abs(radius) * std::max(scale.x, std::max(scale.y, scale.z)), 1e-3f);
  return p;
}

void SphereCollider::reflect(TypeBuilder<SphereCollider>& t) {
  reflect_collider(t);
  t.field("radius", &SphereCollider::radius);
}

ShapePart CapsuleCollider::local_shape(vec3 scale) const {
  if (direction < 0 || direction > 2)
    world().log().once("capsule-direction:" + object().path(),
                       "CapsuleCollider on " + object().path() + ": direction " + std::to_string(direction) +
                           " is not 0 (X), 1 (Y) or 2 (Z); using the nearest");
  int axis = std::clamp(direction, 0, 2);
  float along = scale[axis];
  float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
  ShapePart p;
  p.kind = ShapePart::Kind::Capsule;
  p.center = center * scale;
  p.radius = std::max(std::abs(radius) * across, 1e-3f);
  // The caps count towards the height: height 2 and radius 0.5 leave a half segment of 0.5. When
  // the caps use it all up, it is 0 and the capsule is a sphere.
  p.half_segment = std::max(std::abs(height) * along * 0.5f - p.radius, 0.0f);
  if (axis == 0) p.rotation = glm::angleAxis(-glm::half_pi<float>(), kForward);  // Y onto X
  if (axis == 2) p.rotation = glm::angleAxis(glm::half_pi<float>(), kRight);     // Y onto Z
  return p;
}

void CapsuleCollider::reflect(TypeBuilder<CapsuleCollider>& t) {
  reflect_collider(t);
  t.field("radius", &CapsuleCollider::radius)
      .field("height", &CapsuleCollider::height)
      .field("direction", &CapsuleCollider::direction);
}

}  // namespace pq
