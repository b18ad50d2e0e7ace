/*
 * Covers three things that react to where the cat is: a hunter that picks and chases a target, a
 * map marker shown within a band of distances, and a guard whose watch fails the level. Hunt and
 * Watch add their creature to the Meadow world. Tests place the figures first and then run frames,
 * since targets, turns and trips are worked out as the world steps; the time allowed matters where
 * walking or a strike's wait is involved.
 */
#include "game/creatures/detect_player.h"
#include "game/creatures/map_marker.h"
#include "game/creatures/patrol.h"
#include "game/creatures/player_find.h"
#include "game/player/player_health_behaviour.h"
#include "meadow.h"
#include "platform/anim/animator.h"
#include "platform/nav/nav_agent.h"

namespace pq::test {
namespace {

// A wolf with PlayerFind at the origin facing +z, hunting the cat:
// DetectDistance 8 (allies within about 2.83 units are taken), MinDist 2.
struct Hunt : Meadow {
  Hunt() {
    hunter = world->instantiate(*prefab(*world, "Wolf"), vec3(0.0f), quat(1, 0, 0, 0));
    find = hunter->add_component<PlayerFind>();
    find->Player = &cat();
    find->mainModel = hunter->find_child("Model");
  }
  GameObject* hunter = nullptr;
  PlayerFind* find = nullptr;
};

// At 2.5 units the square is 6.25, below 8, and the ally becomes the target; at 3 units it is 9
// and the cat stays. TempPlayer holds the cat in both cases, ready for the way back.
TEST(HunterTest, TakesAnAllyOnlyWhenItsSquaredDistanceIsBelowDetectDistance) {
  for (float d : {2.5f, 3.0f}) {
    SCOPED_TRACE(d);
    Hunt h;
    GameObject& kit = h.creature("Kit", "Ally", {d, 0, 0});
    h.frames(1);
    EXPECT_EQ(h.find->TempPlayer.get(), &h.cat());
    EXPECT_EQ(h.find->Player.get(), d < 2.83f ? &kit : &h.cat());
  }
}

TEST(HunterTest, GoesBackToTheCatWhenTheAllyIsGone) {
  Hunt h;
  GameObject& kit = h.creature("Kit", "Ally", {2.5f, 0, 0});
  h.frames(1);
  ASSERT_EQ(h.find->Player.get(), &kit);
  kit.set_position({2.7f, 0, 0});  // farther, but kept until destroyed or beaten
  h.frames(1);
  EXPECT_EQ(h.find->Player.get(), &kit);
  h.world->destroy(&kit);
  // A destroyed object lasts until its frame ends, so the second frame is the first in which the
  // hunter finds its target missing.
  h.frames(2);
  EXPECT_EQ(h.find->Player.get(), &h.cat());
}

// A target in the air is not turned to; the hunter runs on along its facing.
TEST(HunterTest, DoesNotTurnToATargetInTheAir) {
  for (bool grounded : {true, false}) {
    SCOPED_TRACE(grounded);
    Hunt h;
    h.cat().set_position({5, 0, 0});
    // Moving the controller up by 0.5 takes the cat off the ground that Meadow's downward step had
    // put it on.
    if (!grounded) h.cat().get_component<CharacterController>()->move({0, 0.5f, 0});
    h.frames(1);
    vec3 forward = h.hunter->forward();
    // The cat is toward +x and the hunter starts out facing +z, so forward.x is 1 after a turn and
    // 0 without one; the distance run is then read along the matching axis.
    EXPECT_NEAR(forward.x, grounded ? 1.0f : 0.0f, 1e-3f);
    vec3 p = h.hunter->position();
    EXPECT_GT(grounded ? p.x : p.z, 0.01f);
    EXPECT_TRUE(h.find->mainModel->get_component<Animator>()->get_bool("run"));
  }
}

TEST(HunterTest, StrikesAtOnceWithinMinDist) {
  Hunt h;
  h.cat().set_position({0, 0, 1.5f});
  h.seconds(1.98);
  auto* cat_health = h.cat().get_component<PlayerHealthBehaviour>();
  EXPECT_EQ(cat_health->health, 100.0f);
  // The wait comes first: nothing has landed at 1.98 s, and by 2.04 s the cat has lost 10. "At
  // once" means that the damage comes with the attack state, with no further delay after it.
  h.seconds(0.06);
  EXPECT_EQ(cat_health->health, 90.0f);
  EXPECT_TRUE(h.find->mainModel->get_component<Animator>()->is_in_state("hen_peck"));
}

TEST(MarkerTest, ShownOnlyBetweenMinAndMaxInclusive) {
  struct Case {
    float d;
    bool shown;
  } cases[] = {{4.99f, false}, {5.0f, true}, {30.0f, true}, {55.0f, true}, {55.01f, false}};
  for (auto c : cases) {
    SCOPED_TRACE(c.d);
    Meadow m;
    GameObject* fox = m.world->create_object("Fox");
    GameObject* icon = m.world->create_object("Icon", fox);
    auto* image = icon->add_component<Image>();
    fox->add_component<MapMarker>()->Enemy_Marker_image = image;
    m.cat().set_position({c.d, 0, 0});
    m.frames(1);
    EXPECT_EQ(image->enabled(), c.shown);
    if (c.shown) {
      // The cat stands along +x from the fox, so an icon turned toward it has a forward.x of 1.
      // The direction is checked only while the icon is shown.
      EXPECT_NEAR(icon->forward().x, 1.0f, 1e-3f);
    }
  }
}

struct Watch : Meadow {
  Watch() { guard = world->instantiate(*prefab(*world, "Guard"), {0, 0, -10}, quat(1, 0, 0, 0)); }
  // A failed level is recognised by its "fail" sound, so this counts failures since the world was
  // made.
  int fails() { return audio->count("fail"); }
  GameObject* guard = nullptr;
};

TEST(GuardTest, WalksItsPointsInTurn) {
  Watch w;
  GameObject* a = w.world->create_object("A");
  a->set_position({4, 0, -10});
  GameObject* b = w.world->create_object("B");
  b->set_position({4, 0, -4});
  auto* patrol = w.guard->get_component<Patrol>();
  patrol->points = {a, b};
  auto* agent = w.guard->get_component<NavAgent>();
  w.frames(1);
  EXPECT_FALSE(agent->auto_braking);
  EXPECT_EQ(agent->destination, a->position());
  // destPoint is the index of the next point, not of the one being walked to: it is 1 while the
  // guard heads for A, and wraps to 0 once it heads for B.
  EXPECT_EQ(patrol->destPoint, 1);
  w.seconds(1.5);
  EXPECT_EQ(agent->destination, b->position());  // A reached
  EXPECT_EQ(patrol->destPoint, 0);
  w.seconds(2.0);
  EXPECT_EQ(agent->destination, a->position());  // B reached: round again
}

// A point beyond the edge of the ground is never within reach; the end of
// the path towards it counts as arriving, so the round goes on.
TEST(GuardTest, APointOffTheNavMeshStillCountsAsReached) {
  Watch w;
  w.guard->set_position({45, 0, -10});
  GameObject* off = w.world->create_object("Off");
  off->set_position({51, 0, -10});  // 1.6 beyond the mesh's edge
  GameObject* b = w.world->create_object("B");
  b->set_position({45, 0, -6});
  auto* patrol = w.guard->get_component<Patrol>();
  patrol->points = {off, b};
  auto* agent = w.guard->get_component<NavAgent>();
  w.frames(1);
  // The destination stays the point as given, although the path ends at the mesh's edge, x = 49.4.
  // The guard can get no nearer than 1.6, so a test on distance alone would keep it there.
  ASSERT_EQ(agent->destination, off->position());
  w.seconds(4.0);
  EXPECT_EQ(agent->destination, b->position());
  w.seconds(4.0);
  EXPECT_EQ(agent->destination, off->position());  // B reached: round again
}

TEST(GuardTest, TheCatInTheWatchFailsTheLevelEachTimeAndStopsTheGuard) {
  Watch w;
  // Set to true first, so that the false below can only come from the failure.
  w.gm().TimeBool = true;
  w.cat().set_position({0, 0, -8});
  w.frames(3);
  // Three frames with the cat in the watch give one failure: coming in counts, staying does not.
  EXPECT_EQ(w.fails(), 1);
  EXPECT_FALSE(w.gm().TimeBool);
  EXPECT_FALSE(w.guard->get_component<Patrol>()->enabled());
  EXPECT_FALSE(w.guard->get_component<NavAgent>()->enabled());
  EXPECT_FALSE(w.guard->get_component<Animator>()->get_bool("throw"));
  // The cat has to leave before it can trip the watch again. The second failure comes although the
  // guard's Patrol and NavAgent are already disabled.
  w.cat().set_position({0, 0, 20});
  w.frames(3);
  w.cat().set_position({0, 0, -8});
  w.frames(3);
  EXPECT_EQ(w.fails(), 2);
}

TEST(GuardTest, OnlyThePlayerTagTrips) {
  Watch w;
  // The same spot where the cat trips the guard, so the tag is what makes the difference.
  w.creature("Kit", "Ally", {0, 0, -8});
  w.frames(3);
  EXPECT_EQ(w.fails(), 0);
  EXPECT_TRUE(w.guard->get_component<Patrol>()->enabled());
}

}  // namespace
}  // namespace pq::test
