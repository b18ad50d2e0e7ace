/*
 * Queues impulses on a body and tells the world's physics when the body comes or goes. Impulses
 * only add up in pending_impulse_ until a step applies them, while enabling and disabling both
 * mark the object for a rebuild.
 */
#include "platform/physics/rigid_body.h"

#include "platform/physics/physics_world.h"
#include "platform/runtime/world.h"

namespace pq {

void RigidBody::add_impulse(vec3 impulse, Space space) {
  if (is_kinematic) return;
  // A Self impulse is turned by the rotation at the time of the call, so turning later does not
  // redirect it: with a 90 degree yaw, (0, 0, 5) is stored as (5, 0, 0).
  pending_impulse_ += space == Space::Self ? object().rotation() * impulse : impulse;
}

void RigidBody::on_enable() { PhysicsWorld::of(world()).invalidate(object()); }

void RigidBody::on_disable() {
  // Looks the service up instead of using of(), so disabling never creates a physics world just to
  // tell it about a removal.
  if (auto* physics = world().find_service<PhysicsWorld>()) physics->invalidate(object());
}

void RigidBody::reflect(TypeBuilder<RigidBody>& t) {
  t.field("mass", &RigidBody::mass)
      .field("use_gravity", &RigidBody::use_gravity)
      .field("is_kinematic", &RigidBody::is_kinematic)
      .field("freeze_rotation", &RigidBody::freeze_rotation)
      .field("drag", &RigidBody::drag)
      .field("angular_drag", &RigidBody::angular_drag)
      .field("velocity", &RigidBody::velocity)
      .field("angular_velocity", &RigidBody::angular_velocity);
}

}  // namespace pq
