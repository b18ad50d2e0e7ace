#include <functional>
#include <memory>

#include "physics_fixture.h"

namespace pq {
namespace {

using test::PhysicsFixture;
using test::kFrame;

class ControllerTest : public PhysicsFixture {
 protected:
  // Walks at `speed` for `seconds` with simple_move, one call a frame.
  void walk(CharacterController* cc, vec3 speed, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5); ++i) {
      w.frames(1);
      cc->simple_move(speed);  // as from update, with this frame's time
    }
  }
};

TEST_F(ControllerTest, GroundedOnFlatGroundAndFallsOffTheLedge) {
  ground(5.0f);  // ends at x = 5
  CharacterController* cat = controller("Cat", {0, 0.5f, 0});
  walk(cat, {0, 0, 0}, 0.5);
  EXPECT_TRUE(cat->is_grounded());
  EXPECT_TRUE(cat->touched_below());
  EXPECT_NEAR(cat->object().position().y, cat->skin_width, 0.02f);

  walk(cat, {4, 0, 0}, 0.5);  // still on the ground, at x = 2
  EXPECT_TRUE(cat->is_grounded());
  EXPECT_NEAR(cat->object().position().x, 2.0f, 0.05f);

  walk(cat, {4, 0, 0}, 1.5);  // past the edge
  EXPECT_FALSE(cat->is_grounded());
  EXPECT_LT(cat->object().position().y, -1.0f);
  EXPECT_GT(cat->object().position().x, 5.0f);
}

TEST_F(ControllerTest, SimpleMoveAppliesGravity) {
  CharacterController* cat = controller("Cat", {0, 20, 0});
  walk(cat, {3, 7, 0}, 1.0);  // the vertical part of the speed is ignored
  float fallen = 20.0f - cat->object().position().y;
  EXPECT_NEAR(fallen, 0.5f * 9.81f, 0.2f);
  EXPECT_NEAR(cat->velocity.y, -9.81f, 0.2f);
  EXPECT_NEAR(cat->object().position().x, 3.0f, 0.01f);
  EXPECT_FALSE(cat->is_grounded());
}

// One long downward move, as a creature whose fall speed is never reset
// makes: it stops skin above the first ground under it, near or far.
TEST_F(ControllerTest, ALongDropStopsOnTheFirstGroundBelow) {
  ground();
  struct Case { float x, start_y, drop; bool grounded; float end_y; };
  const Case cases[] = {
      {-6.0f, 0.08f, 40.0f, true, 0.0f},  // standing, skin above the ground
      {0.0f, 3.0f, 40.0f, true, 0.0f},    // the ground further down than the first short look
      {6.0f, 3.0f, 2.0f, false, 1.0f},    // the drop ends above the ground
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    CharacterController* cc = controller("Faller", {c.x, c.start_y, 0});
    cc->move({0, -c.drop, 0});
    EXPECT_EQ(cc->is_grounded(), c.grounded);
    EXPECT_NEAR(cc->object().position().y, c.grounded ? cc->skin_width : c.end_y, 0.02f);
  }
}

// Standing on the ground through a long fall, it does not look down again
// while nothing there changes; when the ground sinks, it follows.
TEST_F(ControllerTest, ALongFallFollowsTheGroundItStandsOn) {
  GameObject* floor = ground();
  CharacterController* cc = controller("Faller", {0, 0.08f, 0});
  for (int i = 0; i < 3; ++i) {
    w.frames(1);
    cc->move({0, -40.0f, 0});
  }
  EXPECT_NEAR(cc->object().position().y, cc->skin_width, 0.02f);
  floor->set_position({0, -0.7f, 0});  // its top now at -0.2
  w.frames(1);
  cc->move({0, -40.0f, 0});
  EXPECT_TRUE(cc->is_grounded());
  EXPECT_NEAR(cc->object().position().y, -0.2f + cc->skin_width, 0.02f);
}

TEST_F(ControllerTest, MoveWithoutDownwardPartIsNotGrounded) {
  ground();
  CharacterController* cat = controller("Cat", {0, 0.08f, 0});
  cat->move({0, -0.01f, 0});
  EXPECT_TRUE(cat->is_grounded());
  cat->move({0.1f, 0, 0});  // the step offset goes up and back: ground again
  EXPECT_TRUE(cat->is_grounded());
  cat->move({0, 0, 0});
  EXPECT_FALSE(cat->is_grounded());
}

// A controller standing still is not tested against its unchanged
// surroundings again; whatever then arrives in it still pushes it out.
TEST_F(ControllerTest, AStandingControllerIsPushedOutOfWhatArrives) {
  struct Case {
    const char* name;
    std::function<void(ControllerTest&)> arrive;
    vec3 pushed;  // the way it must have gone, at least 0.15
  };
  const Case cases[] = {
      {"a box moved into it", [](ControllerTest& t) { t.world().find("Far")->set_position({0.6f, 1, 0}); },
       {-1, 0, 0}},
      {"a box made in it", [](ControllerTest& t) { t.box("Crate", {0.6f, 1, 0}, {1, 1, 1}); }, {-1, 0, 0}},
      {"the ground raised under it", [](ControllerTest& t) { t.world().find("Ground")->set_position({0, -0.2f, 0}); },
       {0, 1, 0}},
      {"the wall just beside it moved into it", [](ControllerTest& t) { t.world().find("Wall")->set_position({0, 1, 0.8f}); },
       {0, 0, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    w.world = std::make_unique<World>(w.content, w.store, w.log, 7);
    ground();
    box("Far", {5, 1, 0}, {1, 1, 1});
    box("Wall", {0, 1, 1.01f}, {1, 2, 1});  // 0.01 from the cat: near, not in it
    CharacterController* cat = controller("Cat", {0, 0.08f, 0});
    walk(cat, {0, 0, 0}, 0.5);
    vec3 stood = cat->object().position();
    c.arrive(*this);
    walk(cat, {0, 0, 0}, kFrame);  // out in the very frame it arrives
    EXPECT_GT(glm::dot(cat->object().position() - stood, c.pushed), 0.15f);
  }
}

TEST_F(ControllerTest, SlidesAlongAWall) {
  ground();
  box("Wall", {0, 1, 2}, {10, 2, 1});  // face at z = 1.5
  CharacterController* cat = controller("Cat", {0, 0.08f, 0});
  for (int i = 0; i < 30; ++i) cat->move({0.1f, -0.01f, 0.1f});
  vec3 p = cat->object().position();
  EXPECT_NEAR(p.z, 1.5f - cat->radius - cat->skin_width, 0.03f);
  EXPECT_GT(p.x, 2.5f);  // kept going along it
  EXPECT_TRUE(cat->touched_sides);
}

TEST_F(ControllerTest, ClimbsStepsAndSlopesWithinItsLimits) {
  struct Case {
    const char* name;
    float step_height;  // a block across the way from z = 2, or
    float slope;        // a ramp of this many degrees rising from z = 2
    bool climbs;
  };
  const Case cases[] = {
      {"low step", 0.2f, 0, true},
      {"high step", 0.6f, 0, false},
      {"gentle ramp", 0, 30, true},
      {"steep ramp", 0, 60, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    w.world = std::make_unique<World>(w.content, w.store, w.log, 7);
    ground(20.0f);
    if (c.step_height > 0) {
      box("Step", {0, c.step_height / 2, 7}, {10, c.step_height, 10});
    } else {
      float a = glm::radians(c.slope);
      GameObject* ramp = box("Ramp", {0, 3 * std::sin(a) - 0.1f, 2 + 3 * std::cos(a)}, {10, 0.2f, 6});
      ramp->set_euler({-c.slope, 0, 0});  // rises toward +Z
    }
    CharacterController* cat = controller("Cat", {0, 0.08f, 0});
    walk(cat, {0, 0, 3}, 1.5);
    vec3 p = cat->object().position();
    if (c.climbs) {
      EXPECT_GT(p.y, 0.25f);
      EXPECT_GT(p.z, 2.5f);
    } else {
      EXPECT_LT(p.y, 0.25f);
      EXPECT_LT(p.z, 2.0f);
    }
  }
}

TEST_F(ControllerTest, ControllersBlockEachOther) {
  ground();
  CharacterController* cat = controller("Cat", {0, 0.08f, 0});
  controller("Mate", {0, 0.08f, 2});
  walk(cat, {0, 0, 3}, 1.0);
  EXPECT_NEAR(cat->object().position().z, 2.0f - 2 * cat->radius - cat->skin_width, 0.05f);
}

TEST_F(ControllerTest, DoesNotPushRigidBodies) {
  ground();
  GameObject* crate = box("Crate", {0, 0.5f, 2}, {1, 1, 1});
  crate->add_component<RigidBody>();
  CharacterController* cat = controller("Cat", {0, 0.08f, 0});
  w.seconds(0.5);  // let the crate settle
  vec3 rest = crate->position();
  walk(cat, {0, 0, 3}, 1.0);
  EXPECT_LT(glm::length(crate->position() - rest), 0.01f);
  EXPECT_NEAR(cat->object().position().z, 1.5f - cat->radius - cat->skin_width, 0.05f);
}

TEST_F(ControllerTest, DisabledControllerDoesNotMove) {
  CharacterController* cat = controller("Cat", {0, 5, 0});
  cat->set_enabled(false);
  cat->move({1, 0, 0});
  EXPECT_FALSE(cat->simple_move({1, 0, 0}));
  EXPECT_EQ(cat->object().position(), vec3(0, 5, 0));
}

}  // namespace
}  // namespace pq

namespace pq {
namespace {

// A controller made mid-frame with a centre offset is found by a ray at once.
TEST(CharacterControllerQueryTest, NewControllerIsQueryableBeforeAnyStep) {
  test::TestWorld w;
  GameObject* o = w.world->create_object("Wolf");
  o->set_position({0, 0, 5});
  auto* cc = o->add_component<CharacterController>();
  cc->center = {0, 1.0f, 0};
  cc->set_enabled(false);
  cc->set_enabled(true);  // joins with the offset set
  RaycastHit hit;
  ASSERT_TRUE(PhysicsWorld::of(*w.world).raycast({0, 1.0f, 0}, {0, 0, 1}, 10.0f, hit));
  EXPECT_EQ(hit.object.get(), o);
}

}  // namespace
}  // namespace pq

namespace pq {
namespace {

// A ball with a solid and a trigger sphere (a kicked score prop) still lands.
TEST(RigidBodyTriggerTest, BodyWithATriggerCollidesWithTheGround) {
  test::TestWorld w;
  ASSERT_TRUE(w.world->scenes().load_now("FallingBall"));
  w.seconds(3.0);
  EXPECT_NEAR(w.world->find("Ball")->position().y, 0.3f, 0.05f);
}

}  // namespace
}  // namespace pq
