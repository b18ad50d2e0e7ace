/*
 * Enters the physics component types in the table that types() returns, one add call each; a type
 * without a line here is not added by this call.
 */
#include "platform/physics/register_physics.h"

#include "platform/physics/character_controller.h"
#include "platform/physics/colliders.h"
#include "platform/physics/rigid_body.h"
#include "platform/runtime/reflect.h"

namespace pq {

void register_physics_types() {
  types().add<BoxCollider>();
  types().add<SphereCollider>();
  types().add<CapsuleCollider>();
  types().add<RigidBody>();
  types().add<CharacterController>();
}

}  // namespace pq
