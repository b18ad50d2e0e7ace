/*
 * Places boxes and capsules in a world and asks for the first thing met by a ray, a line or a
 * swept sphere. Hits are compared by object and mostly by distance, worked out from the near face
 * of the collider. Several tests move, scale or disable objects and query again with no frame run
 * in between, so they depend on queries reading the current state of the scene.
 */
#include <functional>
#include <vector>

#include "physics_fixture.h"

namespace pq {
namespace {

using test::PhysicsFixture;

class QueriesTest : public PhysicsFixture {};

// The cat bites: a sphere of its controller's radius swept forward from just
// above its feet, from inside its own capsule and touching the ground.
struct BiteCase {
  const char* name;
  // Runs after the world has been replaced and the cat placed. It takes the fixture as an
  // argument, so the builders it calls through that reference have to be public.
  std::function<void(QueriesTest&)> scene;
  const char* expected;  // object hit, or null for none
  float distance;
};

TEST_F(QueriesTest, BiteSweepHitsFirstSolidInFront) {
  const BiteCase cases[] = {
      {"creature in front", [](QueriesTest& t) { t.creature("Hen", {0, 0, 1.2f}); }, "Hen", 0.4f},
      {"obstacle shields the creature",
       [](QueriesTest& t) {
         t.creature("Hen", {0, 0, 1.5f});
         t.box("Stone", {0, 0.5f, 0.9f}, {1, 1, 0.2f});
       },
       "Stone", 0.3f},
      {"a trigger does not shield",
       [](QueriesTest& t) {
         t.creature("Hen", {0, 0, 1.2f});
         // Its near face is at 0.6, so if triggers counted the sweep would stop after 0.1.
         t.box("Zone", {0, 0.5f, 0.7f}, {2, 2, 0.2f}, true);
       },
       "Hen", 0.4f},
      {"out of reach", [](QueriesTest& t) { t.creature("Hen", {0, 0, 2.0f}); }, nullptr, 0.0f},
      {"behind the cat", [](QueriesTest& t) { t.creature("Hen", {0, 0, -1.0f}); }, nullptr, 0.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh world for each row, or the creatures of earlier rows would still be there to be hit.
    w.world = std::make_unique<World>(w.content, w.store, w.log, 7);
    ground();
    CharacterController* cat = controller("Cat", {0, 0, 0});
    c.scene(*this);
    RaycastHit hit;
    vec3 origin = cat->object().position() + vec3(0, 0.3f, 0);
    bool got = physics().sphere_cast(origin, cat->radius, cat->object().forward(), 1.0f, hit);
    ASSERT_EQ(got, c.expected != nullptr);
    // On a miss there is no object to read a name from.
    if (!got) continue;
    EXPECT_EQ(hit.object->name(), c.expected);
    EXPECT_NEAR(hit.distance, c.distance, 0.02f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 0.05f);
  }
}

TEST_F(QueriesTest, RayAndLineReportPointNormalAndDistance) {
  box("Wall", {0, 1, 5}, {4, 2, 1});  // front face at z = 4.5
  RaycastHit ray, line;
  // The direction has length 2 on purpose: the distance must still come out in world units, 4.5,
  // not halved.
  ASSERT_TRUE(physics().raycast({0.5f, 1, 0}, {0, 0, 2}, 10.0f, ray));
  EXPECT_EQ(ray.object->name(), "Wall");
  EXPECT_NEAR(ray.distance, 4.5f, 1e-3f);
  EXPECT_NEAR(glm::length(ray.point - vec3(0.5f, 1, 4.5f)), 0.0f, 1e-3f);
  EXPECT_NEAR(glm::length(ray.normal - vec3(0, 0, -1)), 0.0f, 1e-3f);

  ASSERT_TRUE(physics().linecast({0.5f, 1, 0}, {0.5f, 1, 8}, line));
  EXPECT_NEAR(line.distance, 4.5f, 1e-3f);
  EXPECT_FALSE(physics().linecast({0.5f, 1, 0}, {0.5f, 1, 4}, line));  // stops short
  EXPECT_FALSE(physics().raycast({0.5f, 1, 0}, {0, 0, 1}, 4.0f, line));
  EXPECT_FALSE(physics().raycast({0.5f, 1, 0}, {0, 0, 0}, 10.0f, line));  // no direction
}

TEST_F(QueriesTest, IgnoresTheColliderContainingTheStart) {
  box("Cat", {0, 1, 0}, {1, 2, 1});
  box("Wall", {0, 1, 3}, {4, 2, 1});
  RaycastHit hit;
  // The ray starts at the centre of the Cat box, so that box must be passed over and the wall
  // behind it found.
  ASSERT_TRUE(physics().raycast({0, 1, 0}, {0, 0, 1}, 10.0f, hit));
  EXPECT_EQ(hit.object->name(), "Wall");
}

TEST_F(QueriesTest, SeesObjectsWhereGameCodeLeftThem) {
  GameObject* hen = creature("Hen", {0, 0, 10});
  GameObject* other = creature("Rat", {0, 0, 20});
  RaycastHit hit;
  ASSERT_TRUE(physics().raycast({0, 0.5f, 0}, {0, 0, 1}, 30.0f, hit));
  EXPECT_EQ(hit.object.get(), hen);

  // The hen goes from in front of the rat, which is at 20, to behind it, so a stale position would
  // still report the hen.
  hen->set_position({0, 0, 30});  // moved by game code: no frame in between
  ASSERT_TRUE(physics().raycast({0, 0.5f, 0}, {0, 0, 1}, 40.0f, hit));
  EXPECT_EQ(hit.object.get(), other);

  // With the rat inactive the ray must go on to the hen at 30.
  other->set_active(false);
  ASSERT_TRUE(physics().raycast({0, 0.5f, 0}, {0, 0, 1}, 40.0f, hit));
  EXPECT_EQ(hit.object.get(), hen);

  world().destroy(hen);
  w.frames(1);
  EXPECT_FALSE(physics().raycast({0, 0.5f, 0}, {0, 0, 1}, 40.0f, hit));

  // A collider below an object that has none moves with it.
  GameObject* cart = world().create_object("Cart");
  GameObject* load = creature("Load", {0, 0, 0});
  load->set_parent(cart);
  cart->set_position({0, 0, 5});
  ASSERT_TRUE(physics().raycast({0, 0.5f, 0}, {0, 0, 1}, 40.0f, hit));
  EXPECT_EQ(hit.object.get(), load);
  // The cart is moved once before any frame has run with the load and once after, and both moves
  // must reach the collider.
  w.frames(1);
  cart->set_position({0, 0, 25});
  ASSERT_TRUE(physics().raycast({0, 0.5f, 0}, {0, 0, 1}, 40.0f, hit));
  EXPECT_EQ(hit.object.get(), load);
  EXPECT_NEAR(hit.distance, 25.0f - 0.3f, 0.01f);
}

TEST_F(QueriesTest, ScaledAndRotatedCollidersAreHitWhereTheyAre) {
  GameObject* parent = world().create_object("Parent");
  parent->set_local_scale({2, 2, 2});
  parent->set_euler({0, 90, 0});
  GameObject* plank = world().create_object("Plank", parent);
  // The yaw of 90 turns local +Z into world +X, and the scale doubles 2 to 4. The size doubles as
  // well, so the near face is at 4 - 0.5 = 3.5 and the plank spans z from -1 to 1: a ray at 0.9
  // hits and one at 1.1 misses.
  plank->set_local_position({0, 0, 2});  // world (4, 0, 0)
  plank->add_component<BoxCollider>()->size = {1, 1, 0.5f};  // world: 1 thick along X, 2 long along Z
  RaycastHit hit;
  ASSERT_TRUE(physics().raycast({0, 0, 0}, {1, 0, 0}, 10.0f, hit));
  EXPECT_EQ(hit.object.get(), plank);
  EXPECT_NEAR(hit.distance, 3.5f, 1e-3f);
  EXPECT_TRUE(physics().raycast({0, 0, 0.9f}, {1, 0, 0}, 10.0f, hit));
  EXPECT_FALSE(physics().raycast({0, 0, 1.1f}, {1, 0, 0}, 10.0f, hit));

  // A copy keeps the scale; back to 1, the plank is 1 long again.
  GameObject* copy = world().instantiate(*parent, {0, 0, 10}, euler_degrees({0, 90, 0}));
  // The copy spans z from 9 to 11. At scale 1 it would end at 10.5 and this ray would miss.
  EXPECT_TRUE(physics().raycast({0, 0, 10.9f}, {1, 0, 0}, 10.0f, hit));
  EXPECT_EQ(hit.object->parent(), copy);
  // Changing only the parent must resize the child's collider, although it has been queried
  // before. The plank now spans z from -0.5 to 0.5.
  parent->set_local_scale({1, 1, 1});
  EXPECT_TRUE(physics().raycast({0, 0, 0.4f}, {1, 0, 0}, 10.0f, hit));
  EXPECT_FALSE(physics().raycast({0, 0, 0.6f}, {1, 0, 0}, 10.0f, hit));
}

}  // namespace
}  // namespace pq
