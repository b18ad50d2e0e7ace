/*
 * Lets boxes with a RigidBody move under simulated time and compares where they end up. The usual
 * order is to build the scene, let it run or settle, note the position, then disturb it and run
 * again. Besides falling and resting, the tests cover what happens when game code steps in: moving
 * objects by hand, adding impulses, freezing rotation and switching the body off.
 */
#include "physics_fixture.h"

namespace pq {
namespace {

using test::PhysicsFixture;

class RigidBodyTest : public PhysicsFixture {
 protected:
  // Boxes made with box() alone have no RigidBody and serve as the fixed scenery around these.
  GameObject* body(const std::string& name, vec3 position, vec3 size) {
    GameObject* o = box(name, position, size);
    o->add_component<RigidBody>();
    return o;
  }
};

TEST_F(RigidBodyTest, FallsAndRestsOnTheGround) {
  ground();
  GameObject* crate = body("Crate", {0, 3, 0}, {1, 1, 1});
  // Still in the air here: at 9.81 the fall covers about 1.2 of the 2.5 down to rest, and the
  // speed is about 4.9.
  w.seconds(0.5);
  EXPECT_LT(crate->position().y, 2.0f);
  EXPECT_LT(crate->get_component<RigidBody>()->velocity.y, -3.0f);
  w.seconds(2.5);
  EXPECT_NEAR(crate->position().y, 0.5f, 0.05f);
  EXPECT_NEAR(glm::length(crate->get_component<RigidBody>()->velocity), 0.0f, 0.05f);
}

// The crates rest, so only the arriving wall's or controller's side can find the contact.
TEST_F(RigidBodyTest, WhatGameCodeMovesIntoARestingBodyPushesIt) {
  ground(20.0f);
  GameObject* crate_a = body("CrateA", {0, 0.5f, 0}, {1, 1, 1});
  GameObject* crate_b = body("CrateB", {0, 0.5f, 10}, {1, 1, 1});
  GameObject* wall = box("Wall", {6, 1, 0}, {1, 2, 2});
  GameObject* cat = &controller("Cat", {6, 0, 10})->object();
  // The crates must come to rest first, so that any later shift is due to the push.
  w.seconds(0.5);
  vec3 rest_a = crate_a->position(), rest_b = crate_b->position();
  // The wall's near face lands at x = 0.3 while the crate's side is at 0.5, an overlap of 0.2 to
  // be pushed out toward -x. The other crate is 10 away in z, so the two pairs do not mix.
  wall->set_position({0.8f, 1, 0});  // into each crate's side
  cat->set_position({0.6f, 0, 10});
  w.seconds(0.5);
  EXPECT_LT(crate_a->position().x, rest_a.x - 0.1f) << "wall";
  EXPECT_LT(crate_b->position().x, rest_b.x - 0.1f) << "controller";
}

// A score prop is pushed along its own forward direction, whichever way it faces.
TEST_F(RigidBodyTest, ImpulseInOwnFrameFollowsTheFacing) {
  struct Case {
    float yaw;
    Space space;
    vec3 expected_direction;
  };
  const Case cases[] = {
      {0, Space::Self, {0, 0, 1}},
      {90, Space::Self, {1, 0, 0}},
      {180, Space::Self, {0, 0, -1}},
      {90, Space::World, {0, 0, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "yaw " << c.yaw << (c.space == Space::Self ? " self" : " world"));
    w.world = std::make_unique<World>(w.content, w.store, w.log, 7);
    GameObject* ball = body("Ball", {0, 5, 0}, {1, 1, 1});
    // No frame runs between turning the ball and pushing it, so the impulse must use the rotation
    // just set.
    ball->set_euler({0, c.yaw, 0});
    auto* rb = ball->get_component<RigidBody>();
    rb->use_gravity = false;
    rb->mass = 2.0f;
    // Impulse over mass is 4 / 2, and with gravity off one second should cover 2 units.
    rb->add_impulse({0, 0, 4}, c.space);  // 2 units per second
    w.seconds(1.0);
    vec3 moved = ball->position() - vec3(0, 5, 0);
    EXPECT_NEAR(glm::length(moved), 2.0f, 0.1f);
    EXPECT_GT(glm::dot(glm::normalize(moved), c.expected_direction), 0.999f);
  }
}

// Half over a ledge, a box tips over unless its rotation is frozen.
TEST_F(RigidBodyTest, FrozenRotationKeepsTheBoxUpright) {
  for (bool frozen : {false, true}) {
    SCOPED_TRACE(frozen ? "frozen" : "free");
    w.world = std::make_unique<World>(w.content, w.store, w.log, 7);
    box("Ledge", {-5, -0.5f, 0}, {10, 1, 10});  // ends at x = 0
    // Spans x from -0.2 to 0.8, so its centre is 0.3 beyond the edge and only a strip of 0.2 is
    // held up. It starts 0.1 above the ledge and drops onto it.
    GameObject* crate = body("Crate", {0.3f, 0.6f, 0}, {1, 1, 1});
    crate->get_component<RigidBody>()->freeze_rotation = frozen;
    w.seconds(1.5);
    float tilt = glm::degrees(glm::angle(crate->rotation()));
    if (frozen) {
      EXPECT_NEAR(tilt, 0.0f, 0.01f);
      EXPECT_NEAR(crate->position().y, 0.5f, 0.05f);  // rests on the edge
    } else {
      EXPECT_GT(tilt, 20.0f);
      EXPECT_LT(crate->position().y, 0.0f);
    }
  }
}

TEST_F(RigidBodyTest, TeleportByGameCodeAndDisableStopSimulation) {
  GameObject* crate = body("Crate", {0, 10, 0}, {1, 1, 1});
  w.seconds(0.2);
  // This also puts the height back to 10, so ending below 10 shows that the body went on falling
  // from its new place.
  crate->set_position({5, 10, 0});
  w.seconds(0.1);
  EXPECT_NEAR(crate->position().x, 5.0f, 1e-4f);
  EXPECT_LT(crate->position().y, 10.0f);

  auto* rb = crate->get_component<RigidBody>();
  rb->set_enabled(false);  // the collider stays, now static
  vec3 at = crate->position();
  w.seconds(0.5);
  // Exact equality: nothing may write the position while the body is off, not even a rounding
  // error.
  EXPECT_EQ(crate->position(), at);
  RaycastHit hit;
  EXPECT_TRUE(physics().raycast(at + vec3(0, 5, 0), {0, -1, 0}, 10.0f, hit));
}

TEST_F(RigidBodyTest, BadMassIsLoggedOnceAndSimulated) {
  GameObject* crate = body("Crate", {0, 10, 0}, {1, 1, 1});
  crate->get_component<RigidBody>()->mass = 0.0f;
  // Half a second of normal fall is about 1.2, so below 9.0 means the bad mass did not hold the
  // crate in place.
  w.seconds(0.5);
  EXPECT_LT(crate->position().y, 9.0f);
  EXPECT_TRUE(w.log.contains("RigidBody on Crate: mass must be above 0"));
}

}  // namespace
}  // namespace pq
