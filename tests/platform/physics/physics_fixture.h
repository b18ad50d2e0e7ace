#pragma once
// Builds small physics scenes in code: ground, boxes, creatures.

#include <gtest/gtest.h>

#include <string>

#include "platform/physics/character_controller.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "test_world.h"

namespace pq::test {

class PhysicsFixture : public ::testing::Test {
 public:
  World& world() { return *w.world; }
  PhysicsWorld& physics() { return PhysicsWorld::of(world()); }

  GameObject* box(const std::string& name, vec3 position, vec3 size, bool trigger = false) {
    GameObject* o = world().create_object(name);
    o->set_position(position);
    auto* c = o->add_component<BoxCollider>();
    c->size = size;
    c->is_trigger = trigger;
    return o;
  }
  // A ground slab whose top is at y = 0.
  GameObject* ground(float half_width = 10.0f) {
    return box("Ground", {0, -0.5f, 0}, {2 * half_width, 1, 2 * half_width});
  }
  // A standing capsule with its feet at `feet`.
  GameObject* creature(const std::string& name, vec3 feet, float radius = 0.3f, const std::string& tag = "Enemy") {
    GameObject* o = world().create_object(name);
    o->set_tag(tag);
    o->set_position(feet);
    auto* c = o->add_component<CapsuleCollider>();
    c->radius = radius;
    c->height = 1.0f;
    c->center = {0, 0.5f, 0};
    return o;
  }
  // The cat: a controller with its feet at `feet`.
  CharacterController* controller(const std::string& name, vec3 feet) {
    GameObject* o = world().create_object(name);
    o->set_tag("Player");
    o->set_position(feet);
    auto* cc = o->add_component<CharacterController>();
    cc->center = {0, 1, 0};
    return cc;
  }

  TestWorld w;
};

}  // namespace pq::test
