#pragma once
// Box, sphere and capsule colliders. A collider joins its world's physics when
// it is enabled on an active object and leaves when disabled or destroyed.
// A collider on an object with a (non-kinematic) rigid body is part of that
// body; any other is static or moved by game code, and follows its object.
// Triggers take part in no collision: they report overlaps (physics_world.h).

#include "platform/physics/shape.h"
#include "platform/runtime/component.h"

namespace pq {

class Collider : public Component {
 public:
  vec3 center{0.0f};  // in the object's frame
  bool is_trigger = false;
  int32_t layer = 0;            // collision_filter.h
  int32_t collision_mask = -1;  // layers it collides with, one bit each

  // The shape in the object's frame, scaled by the object's world `scale`.
  virtual ShapePart local_shape(vec3 scale) const = 0;
  // The shape in the world, where the object is now.
  ShapePart world_shape() const;

  void on_enable() override;
  void on_disable() override;

 protected:
  template <class T>
  static void reflect_collider(TypeBuilder<T>& t) {
    t.field("center", static_cast<vec3 T::*>(&Collider::center))
        .field("is_trigger", static_cast<bool T::*>(&Collider::is_trigger))
        .field("layer", static_cast<int32_t T::*>(&Collider::layer))
        .field("collision_mask", static_cast<int32_t T::*>(&Collider::collision_mask));
  }
};

class BoxCollider : public Collider {
  PQ_COMPONENT(BoxCollider)
 public:
  vec3 size{1.0f};

  ShapePart local_shape(vec3 scale) const override;
  static void reflect(TypeBuilder<BoxCollider>& t);
};

class SphereCollider : public Collider {
  PQ_COMPONENT(SphereCollider)
 public:
  float radius = 0.5f;

  ShapePart local_shape(vec3 scale) const override;
  static void reflect(TypeBuilder<SphereCollider>& t);
};

class CapsuleCollider : public Collider {
  PQ_COMPONENT(CapsuleCollider)
 public:
  float radius = 0.5f;
  float height = 2.0f;    // end to end, caps included
  int32_t direction = 1;  // axis in the object's frame: 0 X, 1 Y, 2 Z

  ShapePart local_shape(vec3 scale) const override;
  static void reflect(TypeBuilder<CapsuleCollider>& t);
};

// The object's scale in the world (the product of its and its ancestors' scales).
vec3 world_scale(const GameObject& object);

}  // namespace pq
