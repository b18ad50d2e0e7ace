#include <functional>
#include <string>
#include <vector>

#include "physics_fixture.h"

namespace pq {
namespace {

using test::PhysicsFixture;

std::vector<std::string> g_events;

// Writes "<own object>:<event>:<other object>" for every trigger and collision call.
class Witness : public Component {
  PQ_COMPONENT(Witness)
 public:
  void on_trigger_enter(GameObject& o) override { note("enter", o); }
  void on_trigger_stay(GameObject& o) override { note("stay", o); }
  void on_trigger_exit(GameObject& o) override { note("exit", o); }
  void on_collision_enter(GameObject& o) override { note("hit", o); }
  static void reflect(TypeBuilder<Witness>&) {}

 private:
  void note(const char* what, GameObject& o) { g_events.push_back(object().name() + ":" + what + ":" + o.name()); }
};

class TriggersTest : public PhysicsFixture {
 public:
  void SetUp() override { g_events.clear(); }
  // One 0.02 s frame is exactly one physics step.
  void steps(int n) {
    for (int i = 0; i < n; ++i) world().step(Time::kFixedStep);
  }
  GameObject* zone() {
    GameObject* z = box("Zone", {0, 0, 0}, {2, 2, 2}, true);
    z->add_component<Witness>();
    return z;
  }
  std::vector<std::string> events_of(const std::string& name) {
    std::vector<std::string> out;
    for (auto& e : g_events)
      if (e.rfind(name + ":", 0) == 0) out.push_back(e);
    return out;
  }
};

TEST_F(TriggersTest, EnterStayExitArriveInOrderOnBothObjects) {
  zone();
  GameObject* cat = box("Cat", {5, 0, 0}, {1, 1, 1});
  cat->add_component<Witness>();
  steps(2);
  EXPECT_TRUE(g_events.empty());
  cat->set_position({0.5f, 0, 0});
  steps(3);
  cat->set_position({5, 0, 0});
  steps(2);
  EXPECT_EQ(events_of("Zone"), (std::vector<std::string>{"Zone:enter:Cat", "Zone:stay:Cat", "Zone:stay:Cat",
                                                         "Zone:exit:Cat"}));
  EXPECT_EQ(events_of("Cat"), (std::vector<std::string>{"Cat:enter:Zone", "Cat:stay:Zone", "Cat:stay:Zone",
                                                        "Cat:exit:Zone"}));
  // The trigger's object hears each event first.
  EXPECT_EQ(g_events.front(), "Zone:enter:Cat");
}

// Whatever moves into the zone (moved by code, a controller, a falling body),
// the zone hears it arrive.
TEST_F(TriggersTest, EveryKindOfColliderEnters) {
  const std::pair<const char*, std::function<void(TriggersTest&)>> cases[] = {
      {"controller moved", [](TriggersTest& t) {
         CharacterController* cc = t.controller("Visitor", {3, -1, 0});
         t.steps(1);
         cc->move({-3, 0, 0});
       }},
      {"body falling", [](TriggersTest& t) {
         GameObject* o = t.box("Visitor", {0, 3, 0}, {0.5f, 0.5f, 0.5f});
         o->add_component<RigidBody>();
       }},
      {"sphere carried by a parent", [](TriggersTest& t) {
         GameObject* p = t.world().create_object("Carrier");
         p->set_position({4, 0, 0});
         GameObject* o = t.world().create_object("Visitor", p);
         o->add_component<SphereCollider>();
         t.steps(1);
         p->set_position({0, 0, 0});
       }},
  };
  for (const auto& [name, scene] : cases) {
    SCOPED_TRACE(name);
    g_events.clear();
    w.world = std::make_unique<World>(w.content, w.store, w.log, 7);
    zone();
    scene(*this);
    steps(60);
    auto zone_events = events_of("Zone");
    ASSERT_FALSE(zone_events.empty());
    EXPECT_EQ(zone_events.front(), "Zone:enter:Visitor");
  }
}

// A pair where neither side moved keeps its last answer; a turn counts as a
// move, except for a shape that a turn leaves the same (a sphere at its centre).
TEST_F(TriggersTest, TurningAZoneBringsThingsInAndOutButASpinningSphereKeepsThem) {
  GameObject* bar = box("Bar", {0, 0, 0}, {6, 1, 0.5f}, true);
  bar->add_component<Witness>();
  box("Cat", {2.5f, 0, 0}, {0.5f, 0.5f, 0.5f});
  GameObject* ball = world().create_object("Ball");
  ball->set_position({20, 0, 0});
  auto* sphere = ball->add_component<SphereCollider>();
  sphere->radius = 1.0f;
  sphere->is_trigger = true;
  ball->add_component<Witness>();
  box("Pebble", {20.3f, 0, 0}, {0.2f, 0.2f, 0.2f});
  steps(2);
  bar->set_euler({0, 90, 0});  // the bar now lies along z, away from the cat
  steps(2);
  bar->set_euler({0, 0, 0});
  steps(1);
  EXPECT_EQ(events_of("Bar"), (std::vector<std::string>{"Bar:enter:Cat", "Bar:stay:Cat", "Bar:exit:Cat",
                                                        "Bar:enter:Cat"}));
  g_events.clear();
  for (int i = 0; i < 5; ++i) {
    ball->set_euler({0, 40.0f * static_cast<float>(i), 10.0f});
    steps(1);
  }
  EXPECT_EQ(events_of("Ball"), std::vector<std::string>(5, "Ball:stay:Pebble"));
}

TEST_F(TriggersTest, NoExitAfterAColliderIsDestroyedOrDeactivated) {
  const std::pair<const char*, std::function<void(World&, GameObject&)>> cases[] = {
      {"visitor destroyed", [](World& wd, GameObject& v) { wd.destroy(&v); }},
      {"visitor deactivated", [](World&, GameObject& v) { v.set_active(false); }},
      {"visitor's collider disabled", [](World&, GameObject& v) { v.get_component<Collider>()->set_enabled(false); }},
      {"zone deactivated", [](World& wd, GameObject&) { wd.find("Zone")->set_active(false); }},
  };
  for (const auto& [name, end] : cases) {
    SCOPED_TRACE(name);
    g_events.clear();
    w.world = std::make_unique<World>(w.content, w.store, w.log, 7);
    zone();
    GameObject* visitor = box("Visitor", {0.5f, 0, 0}, {1, 1, 1});
    visitor->add_component<Witness>();
    steps(2);
    end(world(), *visitor);
    steps(3);
    for (auto& e : g_events) EXPECT_EQ(e.find(":exit:"), std::string::npos) << e;
    EXPECT_EQ(g_events.size(), 4u);  // enter and one stay, on both sides
  }
}

TEST_F(TriggersTest, TriggersDoNotReportEachOtherOrTheirOwnObject) {
  GameObject* z = zone();
  z->add_component<BoxCollider>()->size = {1, 1, 1};  // a solid on the zone's own object
  GameObject* other = box("Other", {1.2f, 0, 0}, {0.5f, 0.5f, 0.5f}, true);  // clear of that solid
  other->add_component<Witness>();
  steps(3);
  EXPECT_TRUE(g_events.empty());
}

// A zone reports only what its mask and the other's mask both let through.
TEST_F(TriggersTest, AZoneReportsOnlyLayersItsMaskHolds) {
  GameObject* z = zone();
  GameObject* cat = box("Cat", {0.5f, 0, 0}, {1, 1, 1});
  cat->get_component<BoxCollider>()->layer = 2;
  GameObject* mate = box("Mate", {-0.5f, 0, 0}, {1, 1, 1});
  mate->get_component<BoxCollider>()->layer = 1;
  z->get_component<BoxCollider>()->collision_mask = ~(1 << 2);
  steps(1);
  EXPECT_EQ(events_of("Zone"), (std::vector<std::string>{"Zone:enter:Mate"}));
}

// A zone remembers what it overlapped while nothing moved: whichever side
// moves, even within the zone's bounding box, the pair is looked at again.
TEST_F(TriggersTest, WhicheverSideMovesThePairIsTestedAgain) {
  const std::pair<const char*, std::function<void(TriggersTest&)>> cases[] = {
      {"visitor moved within the zone's box", [](TriggersTest& t) {
         GameObject* round = t.world().create_object("Zone");
         auto* c = round->add_component<SphereCollider>();
         c->radius = 1.0f;
         c->is_trigger = true;
         round->add_component<Witness>();
         GameObject* v = t.box("Visitor", {0.85f, 0, 0.85f}, {0.2f, 0.2f, 0.2f});  // in the box, off the ball
         t.steps(3);
         EXPECT_TRUE(g_events.empty());
         v->set_position({0.6f, 0, 0.6f});
         t.steps(1);
         v->set_position({0.85f, 0, 0.85f});
         t.steps(1);
       }},
      {"visitor made in a standing zone", [](TriggersTest& t) {
         t.zone();
         t.steps(3);
         GameObject* v = t.box("Visitor", {0.5f, 0, 0}, {1, 1, 1});
         t.steps(1);
         v->set_position({4, 0, 0});
         t.steps(1);
       }},
      {"zone moved onto a standing visitor", [](TriggersTest& t) {
         GameObject* z = t.zone();
         t.box("Visitor", {4, 0, 0}, {1, 1, 1});
         t.steps(3);
         EXPECT_TRUE(g_events.empty());
         z->set_position({4, 0, 0});
         t.steps(1);
         z->set_position({0, 0, 0});
         t.steps(1);
       }},
  };
  for (const auto& [name, scene] : cases) {
    SCOPED_TRACE(name);
    g_events.clear();
    w.world = std::make_unique<World>(w.content, w.store, w.log, 7);
    scene(*this);
    EXPECT_EQ(events_of("Zone"), (std::vector<std::string>{"Zone:enter:Visitor", "Zone:exit:Visitor"}));
  }
}

// A controller on a layer of its own jumps beside a zone, creeps in a
// centimetre a step with its box inside its leaf's padding, and jumps far
// off: it enters on the step its capsule first reaches the zone's face,
// leaves at once, and a ray finds it where it went.
TEST_F(TriggersTest, ACreepingControllerEntersOnTheStepItReachesTheZone) {
  zone();                                                              // faces at x = -1 and 1
  CharacterController* cc = controller("Visitor", {-8.0f, -1.0f, 0});  // centre at y = 0
  cc->layer = 1;
  GameObject& v = cc->object();
  steps(2);
  v.set_position({-1.7f, -1.0f, 0});
  for (int i = 0; i < 40; ++i) {
    if (i > 0) v.set_position(v.position() + vec3(0.01f, 0, 0));
    g_events.clear();
    steps(1);
    float reach = v.position().x + cc->radius + 1.0f;  // past the face
    if (std::abs(reach) < 0.002f) continue;
    bool in = !events_of("Zone").empty();
    ASSERT_EQ(in, reach > 0.0f) << "at x = " << v.position().x;
  }
  g_events.clear();
  v.set_position({-8.0f, -1.0f, 0});
  steps(1);
  EXPECT_EQ(events_of("Zone"), std::vector<std::string>{"Zone:exit:Visitor"});
  RaycastHit hit;
  ASSERT_TRUE(physics().raycast({-8.0f, 5.0f, 0}, {0, -1, 0}, 10, hit));
  EXPECT_EQ(hit.object.get(), &v);
}

TEST_F(TriggersTest, BodyLandingReportsOneCollision) {
  ground();
  GameObject* ball = world().create_object("Ball");
  ball->set_position({0, 2, 0});
  ball->add_component<SphereCollider>();
  ball->add_component<RigidBody>();
  ball->add_component<Witness>();
  steps(100);
  EXPECT_EQ(g_events, (std::vector<std::string>{"Ball:hit:Ground"}));
}

}  // namespace
}  // namespace pq
