#include <gtest/gtest.h>

#include <cmath>

#include "platform/nav/nav_agent.h"
#include "platform/nav/nav_world.h"
#include "platform/physics/colliders.h"
#include "test_world.h"

namespace pq {
namespace {

class NavAgentTest : public ::testing::Test {
 protected:
  World& world() { return *w.world; }

  GameObject* box(const char* name, vec3 position, vec3 size) {
    GameObject* o = world().create_object(name);
    o->set_position(position);
    o->add_component<BoxCollider>()->size = size;
    return o;
  }
  // Ground 20 x 20 with its top at 0, and a wall 8 wide across the middle.
  void yard() {
    box("Ground", {0, -0.5f, 0}, {20, 1, 20});
    box("Wall", {0, 1, 0}, {8, 2, 1});
  }
  NavAgent* agent(vec3 at) {
    GameObject* o = world().create_object("Guard");
    o->set_position(at);
    return o->add_component<NavAgent>();
  }
  static bool inside_wall(vec3 p) { return std::abs(p.x) < 4.0f && std::abs(p.z) < 0.5f; }
  // Agents stand on the mesh, which lies within a cell height above the ground.
  static float flat_distance(vec3 a, vec3 b) { return glm::length(vec2(a.x - b.x, a.z - b.z)); }

  test::TestWorld w;
};

TEST_F(NavAgentTest, ReachesAPointBehindAnObstacle) {
  yard();
  NavAgent* a = agent({0, 0, -5});
  a->set_destination({0, 0, 5});
  float walked = 0.0f;
  vec3 last = a->object().position();
  for (int i = 0; i < 600 && !(i > 10 && a->remaining_distance == 0.0f); ++i) {
    w.frames(1);
    vec3 p = a->object().position();
    ASSERT_FALSE(inside_wall(p)) << "through the wall at " << p.x << ", " << p.z;
    walked += glm::length(p - last);
    last = p;
  }
  EXPECT_LT(flat_distance(a->object().position(), {0, 0, 5}), 0.05f);
  EXPECT_EQ(a->remaining_distance, 0.0f);
  EXPECT_GT(walked, 12.0f);  // the way round, not the straight 10
  EXPECT_NEAR(a->object().position().y, 0.0f, 0.15f);  // on the ground's top
}

TEST_F(NavAgentTest, AutoBrakingArrivesSlowly) {
  for (bool braking : {true, false}) {
    SCOPED_TRACE(braking ? "braking" : "no braking");
    w.world = std::make_unique<World>(w.content, w.store, w.log, 7);
    box("Ground", {0, -0.5f, 0}, {20, 1, 20});
    NavAgent* a = agent({0, 0, -5});
    a->auto_braking = braking;
    a->set_destination({0, 0, 5});
    float last_speed = 0.0f, speed = 0.0f;  // the frame before the arrival's short step
    for (int i = 0; i < 600 && a->object().position().z < 5.0f - 1e-4f; ++i) {
      w.frames(1);
      last_speed = speed;
      speed = glm::length(a->velocity);
    }
    EXPECT_NEAR(a->object().position().z, 5.0f, 1e-3f);
    if (braking) EXPECT_LT(last_speed, 1.0f);
    else EXPECT_NEAR(last_speed, a->speed, 0.5f);
    EXPECT_GT(glm::dot(a->object().forward(), kForward), 0.99f);  // faces the way it went
  }
}

TEST_F(NavAgentTest, DisabledAgentStandsStillUntilEnabled) {
  yard();
  NavAgent* a = agent({-6, 0, -5});
  a->set_destination({-6, 0, 5});
  w.seconds(0.5);
  a->set_enabled(false);
  vec3 at = a->object().position();
  w.seconds(1.0);
  EXPECT_EQ(a->object().position(), at);
  a->set_enabled(true);
  w.seconds(5.0);
  EXPECT_LT(flat_distance(a->object().position(), {-6, 0, 5}), 0.05f);
}

TEST_F(NavAgentTest, NothingToWalkOnIsLoggedOnceAndStandsStill) {
  NavAgent* a = agent({0, 0, 0});
  a->set_destination({3, 0, 0});
  w.seconds(0.5);
  EXPECT_EQ(a->object().position(), vec3(0, 0, 0));
  EXPECT_TRUE(w.log.contains("no static colliders to walk on"));
}

// An asynchronous load builds the mesh on the loader thread, an immediate
// one on the main thread; either way it is ready before the first frame and
// the guard gets there.
TEST_F(NavAgentTest, SceneLoadsBuildTheMesh) {
  for (bool async : {true, false}) {
    SCOPED_TRACE(async ? "async" : "immediate");
    w.world = std::make_unique<World>(w.content, w.store, w.log, 7);
    world().scenes().set_deterministic(true);
    if (async) {
      auto load = world().scenes().load_async("NavYard");
      for (int i = 0; i < 5 && !load->done(); ++i) world().step(0.0f);
      ASSERT_TRUE(load->done());
      EXPECT_TRUE(NavWorld::of(world()).ready());
    } else {
      ASSERT_TRUE(world().scenes().load_now("NavYard"));
      EXPECT_TRUE(NavWorld::of(world()).ready());
    }
    GameObject* guard = world().find("Guard");
    ASSERT_NE(guard, nullptr);
    w.seconds(8.0);
    EXPECT_LT(flat_distance(guard->position(), {0, 0, 5}), 0.05f);
  }
}

// A scene without agents (a menu, a physics yard) is not built for, and
// says nothing about walking; an agent made there later still gets a mesh.
TEST_F(NavAgentTest, SceneWithoutAgentsBuildsOnFirstNeed) {
  world().scenes().set_deterministic(true);
  ASSERT_TRUE(world().scenes().load_now("FallingBall"));
  EXPECT_FALSE(NavWorld::of(world()).ready());
  w.seconds(0.5);
  EXPECT_FALSE(w.log.contains("nav mesh"));
  NavAgent* a = agent({0, 0, 0});
  a->set_destination({5, 0, 0});
  w.seconds(3.0);
  EXPECT_TRUE(NavWorld::of(world()).ready());
  EXPECT_LT(flat_distance(a->object().position(), {5, 0, 0}), 0.05f);
}

}  // namespace
}  // namespace pq
