#include "game/creatures/ally_attack_behaviour.h"
#include "game/creatures/player_follow.h"
#include "meadow.h"
#include "platform/anim/animator.h"

namespace pq::test {
namespace {

// A kitten (tests/fixtures/creatures/prefabs/Kit.json) following the cat:
// EnemyDetectDistance 25 (enemies within 5 units), DetectDistance 10,
// a bite of 20 every second with a reach of 2.
struct Family : Meadow {
  explicit Family(vec3 at) {
    kit = world->instantiate(*prefab(*world, "Kit"), at, quat(1, 0, 0, 0));
    follow = kit->get_component<PlayerFollow>();
    follow->Player = &cat();
  }
  bool running() { return kit->find_child("Model")->get_component<Animator>()->get_bool("run"); }
  AllyAttackBehaviour& bite() { return *kit->get_component<AllyAttackBehaviour>(); }

  GameObject* kit = nullptr;
  PlayerFollow* follow = nullptr;
};

// Squared distances are compared with 25: 4.9 units qualifies, 5.1 does not.
TEST(AllyChoiceTest, AnEnemyWithinTheSquareRootOfTheThresholdIsChosen) {
  for (float d : {4.9f, 5.1f}) {
    SCOPED_TRACE(d);
    Family f({0, 0, 5.0f - d});
    f.frames(1);
    bool chosen = d < 5.0f;
    EXPECT_EQ(f.follow->Enemy.get(), chosen ? &f.at("Hen") : nullptr);
    EXPECT_EQ(f.follow->Player.get(), chosen ? nullptr : &f.cat());
    EXPECT_EQ(f.follow->TempPlayer.get(), chosen ? nullptr : &f.cat());
  }
}

TEST(AllyChoiceTest, OfTwoAtTheSameDistanceTheFirstMadeIsChosen) {
  Meadow m;
  GameObject& rat = m.creature("Rat", "Enemy", {0, 0, 11});
  rat.add_component<HealthBehaviour>();
  GameObject* kit = m.world->instantiate(*prefab(*m.world, "Kit"), {0, 0, 8}, quat(1, 0, 0, 0));
  kit->get_component<PlayerFollow>()->Player = &m.cat();
  m.frames(1);
  EXPECT_EQ(kit->get_component<PlayerFollow>()->Enemy.get(), &m.at("Hen"));
}

// A chosen enemy is pursued out to 25 units; beyond that the kitten neither
// pursues nor follows the cat until the enemy is gone.
TEST(AllyFightTest, AChosenEnemyIsPursuedUpToTwentyFiveUnits) {
  Family f({0, 0, 0.1f});
  f.frames(1);
  ASSERT_EQ(f.follow->Enemy.get(), &f.at("Hen"));
  f.at("Hen").set_position({0, 0, 20});
  float z = f.kit->position().z;
  f.frames(3);
  EXPECT_GT(f.kit->position().z, z + 0.15f);  // four units per second
  EXPECT_TRUE(f.running());
  f.at("Hen").set_position({0, 0, 40});
  z = f.kit->position().z;
  f.frames(10);
  EXPECT_EQ(f.kit->position().z, z);
  EXPECT_EQ(f.follow->Player.get(), nullptr);
}

// The kitten bites every attackwait seconds until the hen dies, then goes back
// to the cat it remembered before the fight.
TEST(AllyFightTest, BitesUntilTheEnemyDiesThenFollowsTheCatAgain) {
  Family f({0, 0, -20});
  f.frames(1);  // nothing near: the cat is remembered
  ASSERT_EQ(f.follow->TempPlayer.get(), &f.cat());
  f.kit->set_position({0, 0, 3.5f});
  f.kit->set_euler({0, 180, 0});
  f.frames(2);  // chosen, then within the bite distance
  HealthBehaviour& hen = f.hen();
  EXPECT_EQ(hen.health, 30.0f);
  EXPECT_TRUE(f.bite().attack);
  EXPECT_TRUE(f.kit->find_child("Model")->get_component<Animator>()->is_in_state("kit_bite"));
  EXPECT_FALSE(f.running());
  f.seconds(0.9);
  EXPECT_EQ(hen.health, 30.0f);
  f.seconds(0.2);
  EXPECT_EQ(hen.health, 10.0f);
  f.seconds(1.0);  // the third bite kills
  EXPECT_EQ(f.follow->Enemy.get(), nullptr);
  EXPECT_EQ(f.follow->Player.get(), &f.cat());
  float z = f.kit->position().z;
  f.frames(5);
  EXPECT_LT(f.kit->position().z, z - 0.5f);  // off toward the cat at 8 units per second
  EXPECT_EQ(f.follow->MoveSpeed, 8.0f);
}

TEST(AllyFightTest, WithoutARememberedCatTheKittenStaysAfterTheFight) {
  Family f({0, 0, 3.5f});
  f.kit->set_euler({0, 180, 0});
  f.seconds(2.2);
  EXPECT_EQ(f.world->find_all_with_tag("Enemy").size(), 1u);  // the hen's respawned copy
  EXPECT_EQ(f.follow->Player.get(), nullptr);
  EXPECT_EQ(f.follow->TempPlayer.get(), nullptr);
  vec3 p = f.kit->position();
  f.frames(10);
  EXPECT_EQ(f.kit->position(), p);
}

// Following: outrun, the follow radius grows by 50; within MinDist of the cat
// the kitten stands still.
TEST(AllyFollowTest, RunsToTheCatAndStandsStillCloseBy) {
  struct Case {
    float z;
    bool moves;
    float detect;
  } cases[] = {{-20.0f, true, 60.0f}, {-28.5f, false, 10.0f}};
  for (auto c : cases) {
    SCOPED_TRACE(c.z);
    Family f({0, 0, c.z});
    f.frames(1);
    EXPECT_EQ(f.follow->DetectDistance, c.detect);
    EXPECT_EQ(f.running(), c.moves);
    EXPECT_NEAR(f.kit->position().z, c.z - (c.moves ? 8.0f / 60.0f : 0.0f), 1e-3f);
  }
}

TEST(AllyFollowTest, FacesLookAtWalaWhenSet) {
  Family f({0, 0, -20});
  GameObject* mark = f.world->create_object("Mark");
  mark->set_position({10, 0, -20});
  f.follow->LookAtWala = mark;
  f.frames(1);
  EXPECT_NEAR(f.kit->forward().x, 1.0f, 1e-4f);
}

}  // namespace
}  // namespace pq::test
