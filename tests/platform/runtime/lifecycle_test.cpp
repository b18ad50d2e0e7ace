/*
 * Drives a small test world through frames of chosen length and checks what its objects,
 * components, references, tag queries and services do in return. Components made here append to
 * one shared call log, which the fixture clears before a test, so most lifecycle tests build
 * objects, step the world and compare the log or count its entries. Updates need a step to run,
 * while activation, copying, reparenting and immediate destruction take effect in the call itself.
 * The nearness tests keep no expected values for most queries: they compare the fast answer with a
 * plain walk over the tagged objects after each change.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/runtime/cached_component.h"
#include "platform/runtime/debug_components.h"
#include "test_world.h"

namespace pq {
namespace {

// One log for all recorders, so the order of calls between different objects shows too. A world
// torn down at the end of a test can still add to it, which is why it is cleared at the start of
// the next one.
std::vector<std::string> g_calls;

class Recorder : public Component {
  PQ_COMPONENT(Recorder)
 public:
  // Read anew at each hook. A label set after add_component on an active object comes too late for
  // awake and on_enable, which are logged as "r".
  std::string label = "r";
  void awake() override { g_calls.push_back(label + ".awake"); }
  void on_enable() override { g_calls.push_back(label + ".on_enable"); }
  void start() override { g_calls.push_back(label + ".start"); }
  void update() override { g_calls.push_back(label + ".update"); }
  void late_update() override { g_calls.push_back(label + ".late_update"); }
  void fixed_update() override { g_calls.push_back(label + ".fixed_update"); }
  void on_disable() override { g_calls.push_back(label + ".on_disable"); }
  void on_destroy() override { g_calls.push_back(label + ".on_destroy"); }
  static void reflect(TypeBuilder<Recorder>& t) { t.field("label", &Recorder::label); }
};

// A field of each reference kind, through a reflected type.
class Refs : public Component {
  PQ_COMPONENT(Refs)
 public:
  // The two are of one type and differ only in where the copy test points them: inner at an object
  // inside the copied subtree, outer at one beyond it.
  ObjectRef inner, outer;
  Ref<AxisMover> mover;
  std::vector<ObjectRef> list;
  static void reflect(TypeBuilder<Refs>& t) {
    t.field("inner", &Refs::inner).field("outer", &Refs::outer).field("mover", &Refs::mover).field("list", &Refs::list);
  }
};

// Destroys its target at once from its update.
class Killer : public Component {
  PQ_COMPONENT(Killer)
 public:
  ObjectRef target;
  // Once the target is gone get() gives null, so later updates only log. An unset target does the
  // same, which lets a test run a first frame before it picks the victim.
  void update() override {
    g_calls.push_back("killer.update");
    if (GameObject* t = target.get()) world().destroy_immediate(t);
  }
  static void reflect(TypeBuilder<Killer>& t) { t.field("target", &Killer::target); }
};

class LifecycleTest : public ::testing::Test {
 protected:
  // Runs after w is built, so anything logged while the world was made is dropped as well.
  void SetUp() override { g_calls.clear(); }
  test::TestWorld w;
};

TEST_F(LifecycleTest, HooksRunInOrderOverALife) {
  GameObject* o = w.world->create_object("o");
  o->add_component<Recorder>();
  w.world->step(0.02f);  // exactly one fixed step
  // A step of zero length still gives one update and one late_update, but no time has passed for a
  // fixed step.
  w.world->step(0.0f);
  w.world->destroy(o);
  w.world->step(0.0f);  // no updates for an object on its way out
  // The first step gives start, fixed_update, update and late_update, the second only update and
  // late_update, and the third only the two closing hooks. Awake and on_enable come before start,
  // and start comes before the first fixed_update.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"r.awake", "r.on_enable", "r.start", "r.fixed_update",
                                               "r.update", "r.late_update", "r.update", "r.late_update",
                                               "r.on_disable", "r.on_destroy"}));
}

// A destroy asked for earlier in the frame, of an object or a component since
// destroyed at once, is skipped: nothing is read after it was freed.
TEST_F(LifecycleTest, ADestroyAskedForBeforeAnImmediateOneIsSkipped) {
  World& world = *w.world;
  GameObject* a = world.create_object("a");
  Recorder* r = a->add_component<Recorder>();
  GameObject* b = world.create_object("b");
  GameObject* survivor = world.create_object("survivor");
  survivor->add_component<Recorder>()->label = "survivor";
  world.step(0.0f);
  // These two requests wait for the end of the frame. The immediate destroys below free their
  // targets first, a taking its component r along, so the step must find both requests stale.
  world.destroy(r);
  world.destroy(b);
  world.destroy_immediate(a);
  world.destroy_immediate(b);
  // Drops what the immediate destroy of a logged, so that a hook called a second time during the
  // step would show.
  g_calls.clear();
  world.step(0.0f);
  EXPECT_EQ(world.object_count(), 1u);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"survivor.update", "survivor.late_update"}));
}

// An update that destroys at once what updated before it in the same pass:
// everything after it still updates in that frame, once.
TEST_F(LifecycleTest, AnImmediateDestroyFromAnUpdateLeavesTheRestOfThePass) {
  World& world = *w.world;
  // Creation order is update order here: three early ones, then the killer, then the one after.
  // The victim therefore sits before the place the pass has reached, where closing its gap at once
  // would shift "after" and skip it.
  std::vector<GameObject*> early;
  for (int i = 0; i < 3; ++i) early.push_back(world.create_object("early"));
  for (auto* o : early) o->add_component<Recorder>()->label = "early";
  GameObject* k = world.create_object("killer");
  Killer* killer = k->add_component<Killer>();
  GameObject* after = world.create_object("after");
  after->add_component<Recorder>()->label = "after";
  world.step(0.0f);
  // Set only after a first frame, so that every component has started and the next frame is a
  // plain update pass.
  killer->target = early[1];
  g_calls.clear();
  world.step(0.0f);
  EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "after.update"), 1);
  // The victim had already updated when the killer struck, so all three early updates are counted.
  // Of the five objects four remain.
  EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "early.update"), 3);
  EXPECT_EQ(world.object_count(), 4u);
}

// A stalled or huge frame runs a capped number of fixed steps, so it returns.
TEST_F(LifecycleTest, ALongFrameRunsAtMostTheCappedFixedSteps) {
  GameObject* o = w.world->create_object("o");
  o->add_component<Recorder>();
  // Counts from the last clear of the log, so the clears between the steps make each count belong
  // to one frame.
  auto fixed_steps = [] { return std::count(g_calls.begin(), g_calls.end(), "r.fixed_update"); };
  w.world->step(0.1f);  // the client's longest frame: five steps, all run
  EXPECT_EQ(fixed_steps(), 5);
  g_calls.clear();
  // An hour at 0.02 seconds a step would be 180000 fixed steps; only the cap may run, and the rest
  // is dropped, not saved up.
  w.world->step(3600.0f);
  EXPECT_EQ(fixed_steps(), Time::kMaxFixedStepsPerFrame);
  g_calls.clear();
  w.world->step(0.02f);  // the dropped backlog does not come back
  EXPECT_EQ(fixed_steps(), 1);
  g_calls.clear();
  // A NaN added to the clock would stay there for good, since every later sum would be NaN too.
  // The frame must count as no time.
  w.world->step(std::nanf(""));
  EXPECT_EQ(fixed_steps(), 0);
  EXPECT_TRUE(std::isfinite(w.world->time().time()));
}

TEST_F(LifecycleTest, DisabledComponentStartsOnlyWhenEnabled) {
  GameObject* o = w.world->create_object("o");
  auto* r = o->add_component<Recorder>();
  r->set_enabled(false);
  // Awake already ran when the component was added to an active object. Clearing here is why it is
  // absent from the list expected after enabling.
  g_calls.clear();
  w.frames(2);
  EXPECT_TRUE(g_calls.empty());
  r->set_enabled(true);
  w.world->step(0.0f);
  // Start was held back through the two disabled frames and comes with the first step after
  // enabling, before the update of that same frame.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"r.on_enable", "r.start", "r.update", "r.late_update"}));
}

TEST_F(LifecycleTest, InactiveObjectAwakesOnFirstActivation) {
  GameObject* parent = w.world->create_object("parent");
  // The child is created under a parent that is already inactive, so adding its component must not
  // wake it. Its own flag stays true; only the state seen through the hierarchy is false.
  parent->set_active(false);
  GameObject* child = w.world->create_object("child", parent);
  child->add_component<Recorder>();
  w.frames(1);
  EXPECT_TRUE(g_calls.empty());
  EXPECT_FALSE(child->active_in_hierarchy());
  EXPECT_TRUE(child->active_self());

  // Both hooks run inside set_active, with no step in between. Start is missing from the log
  // because it waits for a frame.
  parent->set_active(true);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"r.awake", "r.on_enable"}));
  parent->set_active(false);
  EXPECT_EQ(g_calls.back(), "r.on_disable");
}

// A plain destroy only marks the object. Until the frame ends, references to it and its components
// still resolve; afterwards both test false and get() gives null, so holders need no notice.
TEST_F(LifecycleTest, DestroyedObjectIsUsableUntilTheEndOfItsFrame) {
  GameObject* o = w.world->create_object("doomed");
  ObjectRef ref(o);
  Ref<Recorder> comp(o->add_component<Recorder>());

  w.world->destroy(o);
  ASSERT_TRUE(ref);  // still there during this frame
  EXPECT_EQ(ref->name(), "doomed");
  EXPECT_TRUE(comp);
  w.frames(1);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(comp);
  EXPECT_EQ(ref.get(), nullptr);
}

TEST_F(LifecycleTest, DelayedDestroyWaitsScaledTime) {
  GameObject* o = w.world->create_object("o");
  ObjectRef ref(o);
  w.world->destroy(o, 0.5f);
  // 0.45 seconds fall short of the 0.5 asked for, and the next 0.1 bring the total to 0.55. The
  // margin of 0.05 on either side keeps the result clear of frame rounding.
  w.seconds(0.45);
  EXPECT_TRUE(ref);
  w.seconds(0.1);
  EXPECT_FALSE(ref);
}

// References to objects or components inside the copied subtree must point at their copies, those
// to anything outside must stay, and list elements are decided one by one. The references sit on
// the child and point up at the root, so they can't be resolved from the child alone.
TEST_F(LifecycleTest, CopyRemapsInnerReferencesAndKeepsOuterOnes) {
  GameObject* outside = w.world->create_object("outside");
  GameObject* root = w.world->create_object("root");
  GameObject* kid = w.world->create_object("kid", root);
  auto* mover = root->add_component<AxisMover>();
  mover->speed = 4.5f;
  kid->set_local_position({1, 0, 0});

  auto* refs = kid->add_component<Refs>();
  refs->inner = ObjectRef(root);
  refs->outer = ObjectRef(outside);
  refs->mover = Ref<AxisMover>(mover);
  refs->list = {ObjectRef(kid), ObjectRef(outside)};

  GameObject* copy = w.world->instantiate(*root, {10, 0, 0}, euler_degrees(0, 90, 0));
  ASSERT_NE(copy, root);
  GameObject* copy_kid = copy->child(0);
  ASSERT_NE(copy_kid, nullptr);
  auto* copy_refs = copy_kid->get_component<Refs>();
  ASSERT_NE(copy_refs, nullptr);
  EXPECT_EQ(copy_refs->inner.get(), copy);
  EXPECT_EQ(copy_refs->outer.get(), outside);
  EXPECT_EQ(copy_refs->mover.get(), copy->get_component<AxisMover>());
  EXPECT_EQ(copy_refs->list[0].get(), copy_kid);
  EXPECT_EQ(copy_refs->list[1].get(), outside);
  EXPECT_FLOAT_EQ(copy->get_component<AxisMover>()->speed, 4.5f);
  // The child keeps its local offset, turned with the root.
  vec3 p = copy_kid->position();
  // The local offset (1, 0, 0) turned by a yaw of 90 degrees becomes (0, 0, -1), and the root at
  // (10, 0, 0) makes it (10, 0, -1).
  EXPECT_NEAR(p.x, 10.0f, 1e-5);
  EXPECT_NEAR(p.z, -1.0f, 1e-5);
}

TEST_F(LifecycleTest, ReparentingKeepsWorldPlacement) {
  GameObject* a = w.world->create_object("a");
  a->set_position({5, 0, 0});
  // With the parent both moved and turned, local and world placement differ. Had b kept (1, 2, 3)
  // as a local position, it would land at (8, 2, -1).
  a->set_euler({0, 90, 0});
  GameObject* b = w.world->create_object("b");
  b->set_position({1, 2, 3});
  b->set_parent(a);
  EXPECT_NEAR(glm::distance(b->position(), vec3(1, 2, 3)), 0.0f, 1e-5);
  EXPECT_EQ(a->child(0), b);
  b->set_parent(nullptr);
  EXPECT_NEAR(glm::distance(b->position(), vec3(1, 2, 3)), 0.0f, 1e-5);
  EXPECT_EQ(a->child_count(), 0u);
}

TEST_F(LifecycleTest, TagQueriesSkipInactiveAndKeepCreationOrder) {
  GameObject* e1 = w.world->create_object("e1");
  GameObject* e2 = w.world->create_object("e2");
  GameObject* e3 = w.world->create_object("e3");
  for (auto* e : {e1, e2, e3}) e->set_tag("Enemy");
  // The three kinds of tag query must agree on leaving out e2, although it keeps its tag.
  e2->set_active(false);
  EXPECT_EQ(w.world->find_all_with_tag("Enemy"), (std::vector<GameObject*>{e1, e3}));
  EXPECT_EQ(w.world->find_with_tag("Enemy"), e1);
  std::vector<GameObject*> visited;
  w.world->for_each_with_tag("Enemy", [&](GameObject& o) { visited.push_back(&o); });
  EXPECT_EQ(visited, (std::vector<GameObject*>{e1, e3}));
  // No step follows: an object waiting to be destroyed leaves the answers at once, even though it
  // still exists.
  w.world->destroy(e3);
  EXPECT_EQ(w.world->find_all_with_tag("Enemy"), (std::vector<GameObject*>{e1}));
  EXPECT_EQ(w.world->find_with_tag("Player"), nullptr);
}

// What nearest_with_tag must answer: a walk over every tagged object.
GameObject* walked_nearest(const World& world, const char* tag, vec3 point, float limit) {
  // Stays null when nothing is in reach. The limit is a squared distance, so 9 means a reach of 3
  // units.
  GameObject* best = nullptr;
  world.for_each_with_tag(tag, [&](GameObject& o) {
    vec3 d = point - o.position();
    // The limit shrinks to each new best. Strictly less keeps the earlier object on a tie and
    // leaves out one exactly at the limit, and a NaN position never passes, since comparing with
    // NaN is false.
    if (glm::dot(d, d) < limit) {
      best = &o;
      limit = glm::dot(d, d);
    }
  });
  return best;
}

// The nearness query reads packed positions: after every kind of move, retag,
// copy and removal it must answer as a walk over every tagged object would.
TEST_F(LifecycleTest, NearestWithTagAnswersAsAWalkOverEveryObject) {
  World& world = *w.world;
  auto walked = [&](const char* tag, vec3 point, float limit) {
    return walked_nearest(world, tag, point, limit);
  };
  auto check = [&](const char* when) {
    // Both tags are asked each time because a retag must show in two answers: the object leaves
    // one tag and joins the other.
    for (const char* tag : {"Enemy", "Untagged"})
      for (vec3 point : {vec3(0), vec3(4, 0, 0), vec3(-3, 0, 2), vec3(10, 0, 10)})
        for (float limit : {1.0f, 9.0f, 1000.0f})
          EXPECT_EQ(world.nearest_with_tag(tag, point, limit), walked(tag, point, limit))
              << when << ", " << tag << " from " << point.x << "," << point.z << " under " << limit;
  };
  GameObject* a = world.create_object("a");
  GameObject* b = world.create_object("b");
  GameObject* parent = world.create_object("parent");
  GameObject* child = world.create_object("child", parent);
  GameObject* loose = world.create_object("loose");
  for (auto* o : {a, b, child}) o->set_tag("Enemy");
  a->set_position({1, 0, 0});
  b->set_position({-1, 0, 0});  // a tie from the origin: the older one wins
  child->set_local_position({0, 0, 2});
  loose->set_position({4, 0, 1});
  check("placed");
  EXPECT_EQ(world.nearest_with_tag("Enemy", vec3(0), 100.0f), a);
  a->set_position({9, 0, 9});
  check("a moved");
  // No call is made on the child, yet its world position changes, so a move has to reach the
  // packed positions of tagged objects further down.
  parent->set_position({4, 0, -2});
  check("the parent moved its tagged child");
  parent->set_euler({0, 90, 0});
  check("the parent turned");
  // The tagged below untagged objects, as they come, move and go.
  GameObject* mid = world.create_object("mid", parent);
  GameObject* grand = world.create_object("grand", mid);
  grand->set_tag("Enemy");
  parent->set_position({-5, 0, 5});
  check("a grandchild tagged under two untagged objects");
  child->set_parent(grand);
  parent->set_position({6, 0, -6});
  check("a tagged child moved below the grandchild");
  // The child below is still tagged, so untagging grand must not cut it off from moves made higher
  // up.
  grand->set_tag("Untagged");
  parent->set_position({2, 0, 2});
  check("the grandchild untagged, its tagged child still below");
  // Takes grand and the child beneath it along, so the child pointer dangles until it is assigned
  // a new object further down.
  world.destroy_immediate(mid);
  GameObject* late = world.create_object("late", parent);
  late->set_tag("Enemy");
  parent->set_position({-2, 0, -2});
  check("a subtree gone, a tagged child come");
  world.destroy_immediate(late);
  child = world.create_object("child", parent);
  child->set_tag("Enemy");
  child->set_local_position({0, 0, 2});
  check("a new tagged child");
  // The child keeps its world position, and the parent's next move must no longer carry it.
  child->set_parent(nullptr);
  parent->set_position({0, 0, 0});
  check("the child left its parent");
  b->set_active(false);
  check("b deactivated");
  b->set_active(true);
  b->set_tag("Untagged");
  check("b untagged");
  // Moved while it was out of the Enemy list: the retag has to take the current position, not one
  // remembered from before.
  b->set_position({3, 0, 0});
  b->set_tag("Enemy");
  check("b retagged after a move");
  GameObject* copy = world.instantiate(*child, {-3, 0, 2}, quat(1, 0, 0, 0));
  check("a copy placed as it was made");
  // The point is the copy's own position, so the distance is zero and a packed position left at
  // the original's place would give another answer.
  EXPECT_EQ(world.nearest_with_tag("Enemy", vec3(-3, 0, 2), 1.0f), copy);
  // Only marked so far, yet both the walk and the query must already agree about it. The step then
  // removes it for real.
  world.destroy(a);
  check("a on its way out");
  world.step(0.0f);
  check("a gone");
  world.destroy_immediate(copy);
  check("the copy gone at once");
  // A crowd, read several at a time: ties, the inactive and the nearest may
  // fall in one group or across groups.
  std::vector<GameObject*> crowd;
  for (int i = 0; i < 21; ++i) {
    GameObject* o = world.create_object("crowd");
    o->set_tag("Enemy");
    // Lays a grid with x from -2 to 2 and z from -1 to 3. Number 12 lands at (0, 0, 1), since 12 %
    // 5 is 2 and 12 / 5 is 2.
    o->set_position({static_cast<float>(i % 5) - 2.0f, 0, static_cast<float>(i / 5) - 1.0f});
    crowd.push_back(o);
  }
  check("a crowd");
  // Number 7 stood on the origin. With it and 12 inactive, numbers 2, 6 and 8 tie at distance 1
  // from there, and the oldest, 2, must win.
  for (int i : {7, 12, 20}) crowd[static_cast<size_t>(i)]->set_active(false);
  check("some of the crowd deactivated");
  // Gaps left by the dead and the retagged, then the list closing ranks.
  world.destroy_immediate(crowd[3]);
  crowd[9]->set_tag("Untagged");
  check("a gap or two");
  // With number 3 already dead, the seven oldest of the crowd are now gone, so there are many gaps
  // in front of the living to close.
  for (int i : {0, 1, 2, 4, 5, 6}) world.destroy_immediate(crowd[static_cast<size_t>(i)]);
  check("ranks closed");
  crowd[9]->set_tag("Enemy");
  crowd[8]->set_tag("Ally");
  crowd[8]->set_tag("Enemy");
  check("retagged back in creation order");
  std::vector<GameObject*> enemies = world.find_all_with_tag("Enemy");
  auto place = [&](GameObject* o) { return std::find(enemies.begin(), enemies.end(), o) - enemies.begin(); };
  // Number 9 came back before number 8, so a list that appended on retag would hold 10, 9, 8.
  // Creation order must hold instead, as it decides ties.
  EXPECT_LT(place(crowd[8]), place(crowd[9]));
  EXPECT_LT(place(crowd[9]), place(crowd[10]));
}

// A crowd of hundreds is read by cells for a short reach: on cell edges, on
// both sides of zero, with ties and heights, and as the crowd moves, thins,
// closes ranks, is retagged and grows, it must answer as the walk does.
TEST_F(LifecycleTest, NearestWithTagInACrowdAnswersAsAWalk) {
  World& world = *w.world;
  uint32_t seed = 12345;
  auto next = [&](int span) {  // a small deterministic generator: 0 .. span-1
    // Unsigned arithmetic wraps, where a signed overflow would be undefined. The shift drops the
    // lowest bits, which repeat soonest in this kind of generator.
    seed = seed * 1664525u + 1013904223u;
    return static_cast<int>((seed >> 8) % static_cast<uint32_t>(span));
  };
  // Half-unit steps put many on cell edges (multiples of six) and many in ties.
  auto spot = [&] {
    // Gives x and z from -40 to 40 and a height of -1, 0 or 1. The compiler may choose the order
    // of the three draws, so the test relies on no particular spot, only on both answers agreeing.
    return vec3(next(161) * 0.5f - 40.0f, static_cast<float>(next(3)) - 1.0f,
                next(161) * 0.5f - 40.0f);
  };
  std::vector<GameObject*> crowd;
  auto add = [&](int count) {
    for (int i = 0; i < count; ++i) {
      GameObject* o = world.create_object("crowd");
      o->set_tag("Enemy");
      o->set_position(spot());
      crowd.push_back(o);
    }
  };
  add(600);
  // Eight tagged children in a row, 0 to 10.5 units along x, move later by one call on their
  // parent.
  GameObject* parent = world.create_object("parent");
  for (int i = 0; i < 8; ++i) {
    GameObject* child = world.create_object("child", parent);
    child->set_tag("Enemy");
    child->set_local_position({static_cast<float>(i) * 1.5f, 0, 0});
  }
  auto check = [&](const char* when) {
    // Each check asks 750 questions: 15 values of px, 5 of pz, 5 limits and 2 points. The limits
    // are squared, from a reach of half a unit to nearly 12, so a search covers one cell or
    // several.
    for (float px = -42.0f; px <= 42.0f; px += 6.0f)
      for (float pz : {-36.0f, -0.25f, 0.0f, 5.9f, 18.0f})
        for (float limit : {0.25f, 1.0f, 4.0f, 25.0f, 140.0f})
          for (vec3 point : {vec3(px, 0, pz), vec3(px + 3.0f, 0.5f, pz + 1.5f)})
            ASSERT_EQ(world.nearest_with_tag("Enemy", point, limit),
                      walked_nearest(world, "Enemy", point, limit))
                << when << ": from " << point.x << "," << point.y << "," << point.z << " under "
                << limit;
  };
  check("placed");
  for (int i = 0; i < 600; i += 7) crowd[static_cast<size_t>(i)]->set_active(false);
  check("some deactivated");
  for (int i = 0; i < 600; i += 3) {
    vec3 p = crowd[static_cast<size_t>(i)]->position();
    // Odd numbers shift by half a unit, which may or may not cross a cell edge, and even ones jump
    // anywhere: 3 shifts, 6 jumps.
    crowd[static_cast<size_t>(i)]->set_position(i % 2 ? p + vec3(0.5f, 0, -0.5f) : spot());
  }
  parent->set_position({-20, 0, 7});
  check("moved, some across cells, some far");
  crowd[5]->set_position({1e8f, 0, 0});
  // The walk can never pick an object at NaN, so the query must pass over it too, without losing
  // the others near the point asked about.
  crowd[6]->set_position({std::nanf(""), 0, 0});
  check("one far off the ground and one at no number");
  for (int i = 0; i < 100; ++i) world.destroy_immediate(crowd[static_cast<size_t>(i)]);
  check("a hundred gone");
  for (int i = 100; i < 250; ++i) world.destroy_immediate(crowd[static_cast<size_t>(i)]);
  check("ranks closed");
  // Its place is between 299 and 301 by age. Landing at the end would lose ties to younger
  // objects.
  crowd[300]->set_tag("Untagged");
  crowd[300]->set_tag("Enemy");
  check("one retagged back into its place");
  add(200);
  check("newcomers");
  // Far outside the area that holds the crowd, with a reach of 5 units: the answer must be none,
  // not somebody from a distant cell.
  EXPECT_EQ(world.nearest_with_tag("Enemy", vec3(2e6f, 0, 0), 25.0f), nullptr);
}

// A cached lookup answers as a fresh one would after any add or destroy,
// looking up again only when what it found is gone or it found nothing.
TEST_F(LifecycleTest, ACachedComponentAnswersAsALookupWould) {
  World& world = *w.world;
  GameObject* a = world.create_object("a");
  GameObject* other = world.create_object("other");
  GameObject* empty = world.create_object("empty");
  AxisMover* first = a->add_component<AxisMover>();
  CachedComponent<AxisMover> on_a, on_empty;
  int lookups = 0;
  // The lookup is passed in as a function so the test can count how often the cache falls back on
  // it.
  auto get = [&](CachedComponent<AxisMover>& cache, GameObject* o) {
    return cache.get(world, o->handle(), [&] {
      ++lookups;
      return o->get_component<AxisMover>();
    });
  };
  EXPECT_EQ(get(on_a, a), first);
  EXPECT_EQ(get(on_empty, empty), nullptr);
  other->add_component<AxisMover>();
  AxisMover* second = a->add_component<AxisMover>();  // after the first: the first still answers
  // Adding components to a and to another object must not make the cached answer stale, so the
  // count has to stay at zero.
  lookups = 0;
  EXPECT_EQ(get(on_a, a), first);
  EXPECT_EQ(lookups, 0);
  // Finding nothing is not remembered as an answer; otherwise this new component would stay
  // unseen.
  AxisMover* late = empty->add_component<AxisMover>();
  EXPECT_EQ(get(on_empty, empty), late);
  world.destroy(first);
  world.step(0.0f);  // gone, its memory free for the next component
  // It may sit at the address the first one had. A cache that trusted the address alone would
  // return this newcomer, while a fresh lookup gives second, which is older.
  a->add_component<AxisMover>();
  EXPECT_EQ(get(on_a, a), second);
  world.destroy(second);
  world.step(0.0f);
  a->add_component<AxisMover>();  // may take a freed block
  EXPECT_EQ(get(on_a, a), a->get_component<AxisMover>());
}

TEST(MathTest, EulerAnglesRoundTripAndYawTurnsForwardTowardsRight) {
  // Angles must come back between 0 and 360: 270 must not return as -90, nor 350 as -10, though
  // they mean the same turn.
  for (vec3 e : {vec3(0, 0, 0), vec3(30, 45, 10), vec3(0, 270, 0), vec3(350, 10, 5)}) {
    vec3 back = to_euler_degrees(euler_degrees(e));
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(back[i], e[i], 1e-3) << i;
  }
  vec3 f = euler_degrees(0, 90, 0) * kForward;
  EXPECT_NEAR(f.x, 1.0f, 1e-6);
  // The direction opposite to forward needs a half turn, a case where an axis taken from the cross
  // product of the two would vanish.
  vec3 look = look_rotation({0, 0, -1}) * kForward;
  EXPECT_NEAR(look.z, -1.0f, 1e-6);
}

}  // namespace
}  // namespace pq

namespace pq {
namespace {

struct Chime {
  int rung = 0;
};

// A service outlives every object, so on_destroy may still use it.
class UsesChime : public Component {
  PQ_COMPONENT(UsesChime)
 public:
  // The result is used without a null check, so the service must still be registered while the
  // world tears down its objects.
  void on_destroy() override { world().find_service<Chime>()->rung++; }
  static void reflect(TypeBuilder<UsesChime>&) {}
};

TEST(WorldServiceTest, ServicesAreFoundByTypeAndOutliveObjects) {
  // Declared outside the inner block so that it is still alive when the world goes and its count
  // can be read afterwards.
  Chime outside;
  {
    test::TestWorld w;
    EXPECT_EQ(w.world->find_service<Chime>(), nullptr);
    w.world->set_service(&outside);
    w.world->create_object("o")->add_component<UsesChime>();
    EXPECT_EQ(w.world->find_service<Chime>(), &outside);
    // The world makes this one itself, and it takes the place of the outside one in lookups by the
    // same type.
    Chime& owned = w.world->emplace_service<Chime>();
    EXPECT_EQ(w.world->find_service<Chime>(), &owned);
    // Put back so that teardown rings the outside one. Had the owned one still been found, the
    // final count would be 0 instead of 1.
    w.world->set_service(&outside);
  }
  EXPECT_EQ(outside.rung, 1);
}

}  // namespace
}  // namespace pq
