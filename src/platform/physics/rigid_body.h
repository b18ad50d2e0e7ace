#pragma once
// A rigid body: its object's solid colliders move as one body under gravity,
// impulses and collisions with the world. The physics step writes the body's
// pose back to the object; moving the object from game code teleports it.
// A kinematic body is moved only by game code and pushes dynamic bodies.

#include "platform/runtime/component.h"
#include "platform/runtime/math.h"

namespace pq {

class PhysicsWorld;

enum class Space { World, Self };

class RigidBody : public Component {
  PQ_COMPONENT(RigidBody)
 public:
  float mass = 1.0f;
  bool use_gravity = true;
  bool is_kinematic = false;
  bool freeze_rotation = false;
  float drag = 0.0f;          // linear damping, per second
  float angular_drag = 0.05f;
  vec3 velocity{0.0f};        // world units per second; written by every step
  vec3 angular_velocity{0.0f};  // radians per second

  // Adds `impulse` (mass times velocity change) at the centre of mass, given
  // in the world's axes or in the body's own (Space::Self: +Z is its forward).
  // Takes effect at the next physics step. Does nothing on a kinematic body.
  void add_impulse(vec3 impulse, Space space = Space::World);

  void on_enable() override;
  void on_disable() override;
  static void reflect(TypeBuilder<RigidBody>& t);

 private:
  friend class PhysicsWorld;
  vec3 pending_impulse_{0.0f};  // world axes, applied at the next step
};

}  // namespace pq
