#include "game/core/keys.h"
#include "game/creatures/distance_mover.h"
#include "game/creatures/enemy_attack.h"
#include "game/creatures/enemy_move.h"
#include "game/player/player_health_behaviour.h"
#include "meadow.h"
#include "platform/anim/animator.h"
#include "platform/anim/clip_player.h"
#include "platform/store/store.h"

namespace pq::test {
namespace {

// A wolf (tests/fixtures/creatures/prefabs/Wolf.json) at the origin facing
// +z, with mover M aimed at the cat, which stands `d` units ahead.
template <class M>
struct Pack : Meadow {
  explicit Pack(float d, bool animator_mode = false, int32_t detect = 12) {
    wolf = world->instantiate(*prefab(*world, "Wolf"), vec3(0.0f), quat(1, 0, 0, 0));
    mover = wolf->add_component<M>();
    mover->b_Animator = animator_mode;
    mover->Player = &cat();
    mover->mainModel = wolf->find_child("Model");
    mover->DetectDistance = detect;
    mover->MoveSpeed = 3;
    cat().set_position({0, 0, d});
  }
  float z() const { return wolf->position().z; }
  float cat_health() { return cat().template get_component<PlayerHealthBehaviour>()->health; }
  Animator& animator() { return *wolf->find_child("Model")->get_component<Animator>(); }
  ClipPlayer& clips() { return *wolf->find_child("Model")->get_component<ClipPlayer>(); }

  GameObject* wolf = nullptr;
  M* mover = nullptr;
};

constexpr float kStep = 3.0f / 60.0f;  // MoveSpeed 3 over one frame

TEST(MoverTest, ShortDetectionRadiiAreRaisedAtStart) {
  struct Case {
    int32_t authored, started;
  } cases[] = {{5, 12}, {9, 12}, {10, 10}, {15, 15}};
  for (auto c : cases) {
    SCOPED_TRACE(c.authored);
    Pack<RunAway> p(40.0f, false, c.authored);
    p.frames(1);
    EXPECT_EQ(p.mover->DetectDistance, c.started);
  }
}

// Clip-player mode: idle beyond the radius, close in inside it (also exactly
// at it), and at MinDist or nearer keep still for the strike cadence.
TEST(MoverTest, ClipModeBands) {
  struct Case {
    float d;
    float moved;
    const char* clip;
  } cases[] = {{13.0f, 0.0f, "hen_idle"},
               {12.0f, kStep, "hen_run"},
               {5.0f, kStep, "hen_run"},
               {2.0f, 0.0f, "hen_idle"},
               {1.0f, 0.0f, "hen_idle"}};
  for (auto c : cases) {
    SCOPED_TRACE(c.d);
    Pack<RunAway> p(c.d);
    p.frames(1);
    EXPECT_NEAR(p.z(), c.moved, 1e-4f);
    EXPECT_EQ(p.clips().current(), c.clip);
  }
}

// A far creature asks for its idle clip once, and again whenever its model
// was changed by anything else, including a new clip player in the old one's place.
TEST(MoverTest, AFarCreatureShowsIdleAgainAfterItsModelChanged) {
  {
    Pack<RunAway> p(40.0f);
    p.frames(2);
    p.clips().play("hen_run");
    p.frames(1);
    EXPECT_EQ(p.clips().current(), "hen_idle");

    GameObject* model = p.wolf->find_child("Model");
    p.world->destroy(&p.clips());
    p.frames(1);
    model->set_active(false);  // so that it wakes with its clips set
    auto* fresh = model->add_component<ClipPlayer>();
    fresh->clip = {"hen_run"};
    fresh->clips = {{"hen_idle"}};
    model->set_active(true);
    p.frames(1);
    EXPECT_EQ(fresh->current(), "hen_idle");
  }
  {
    Pack<RunAway> p(40.0f, true);
    p.frames(2);
    p.animator().play("hen_run");
    p.animator().set_bool("run", true);
    p.frames(1);
    EXPECT_TRUE(p.animator().is_in_state("hen_idle"));
    EXPECT_FALSE(p.animator().get_bool("run"));
  }
}

// A chasing creature asks for running once, and again whenever its model
// was changed by anything else.
TEST(MoverTest, AChasingCreatureShowsRunningAgainAfterItsModelChanged) {
  {
    Pack<RunAway> p(8.0f);
    p.frames(2);
    p.clips().play("hen_idle");
    EXPECT_EQ(p.clips().current(), "hen_idle");
    p.frames(1);
    EXPECT_EQ(p.clips().current(), "hen_run");
  }
  {
    Pack<EnemyRunAway> p(5.0f, true);
    p.frames(2);
    p.animator().set_bool("run", false);
    p.frames(1);
    EXPECT_TRUE(p.animator().get_bool("run"));
  }
}

TEST(MoverTest, AnAbsentTargetLeavesTheCreatureIdle) {
  Pack<RunAway> p(5.0f);
  p.world->destroy(&p.cat());
  p.frames(1);  // the cat lingers until the frame ends
  float z = p.z();
  p.frames(2);
  EXPECT_EQ(p.z(), z);
}

// Animator mode: which way each member goes, and whether "run" shows it.
TEST(MoverTest, AnimatorModeRulesOfTheThreeMembers) {
  struct Case {
    const char* member;
    float d;
    float moved;
  } cases[] = {{"RunAway", 5.0f, kStep},       {"RunAway", 1.0f, 0.0f},
               {"EnemyRunAway", 5.0f, -kStep}, {"EnemyRunAway", 1.0f, -kStep},
               {"PlayerFind1", 5.0f, -kStep},  {"PlayerFind1", 1.0f, 0.0f}};
  for (auto c : cases) {
    SCOPED_TRACE(testing::Message() << c.member << " at " << c.d);
    std::string member = c.member;
    auto run = [&](auto& p) {
      p.frames(1);
      EXPECT_NEAR(p.z(), c.moved, 1e-4f);
      EXPECT_EQ(p.animator().get_bool("run"), c.moved != 0.0f);
    };
    if (member == "RunAway") {
      Pack<RunAway> p(c.d, true);
      run(p);
    } else if (member == "EnemyRunAway") {
      Pack<EnemyRunAway> p(c.d, true);
      run(p);
    } else {
      Pack<PlayerFind1> p(c.d, true);
      run(p);
    }
  }
}

// attackwait 2: a strike in the first frame past 2 s inside MinDist, then
// again each time more than 2 further seconds have gathered.
TEST(MoverTest, ClipModeStrikesAtOnceEveryAttackwait) {
  Pack<RunAway> p(1.5f);
  p.seconds(1.98);
  EXPECT_EQ(p.cat_health(), 100.0f);
  p.seconds(0.06);
  EXPECT_EQ(p.cat_health(), 90.0f);
  EXPECT_EQ(p.clips().current(), "hen_peck");
  EXPECT_EQ(p.audio->count("peck"), 1);
  p.seconds(1.94);
  EXPECT_EQ(p.cat_health(), 90.0f);
  p.seconds(0.1);
  EXPECT_EQ(p.cat_health(), 80.0f);
}

TEST(MoverTest, TheTimerOnlyRunsInsideTheStrikeRadiusAndIsNotReset) {
  Pack<RunAway> p(1.5f);
  p.seconds(1.5);
  p.cat().set_position({0, 0, 30});  // out of the radius: the timer holds
  p.seconds(1.0);
  EXPECT_NEAR(p.mover->timer, 1.5f, 0.02f);
  p.cat().set_position({0, 0, 1.5f});
  p.seconds(0.45);
  EXPECT_EQ(p.cat_health(), 100.0f);
  p.seconds(0.1);
  EXPECT_EQ(p.cat_health(), 90.0f);
}

// Animator mode plays the attack state at once and the strike lands a second later.
TEST(MoverTest, AnimatorModeStrikeLandsOneSecondLater) {
  for (bool run_away : {true, false}) {
    SCOPED_TRACE(run_away ? "RunAway" : "PlayerFind1");
    auto check = [](auto& p) {
      p.seconds(2.05);
      EXPECT_TRUE(p.animator().is_in_state("hen_peck"));
      EXPECT_EQ(p.cat_health(), 100.0f);
      p.seconds(0.9);
      EXPECT_EQ(p.cat_health(), 100.0f);
      p.seconds(0.1);
      EXPECT_EQ(p.cat_health(), 90.0f);
    };
    if (run_away) {
      Pack<RunAway> p(1.5f, true);
      check(p);
    } else {
      Pack<PlayerFind1> p(1.5f, true);
      check(p);
    }
  }
}

TEST(MoverTest, AnimatorModeEnemyRunAwayFleesEvenWhenTouchingAndNeverHarms) {
  Pack<EnemyRunAway> p(0.5f, true);
  p.seconds(3.0);
  EXPECT_EQ(p.cat_health(), 100.0f);
  EXPECT_LT(p.z(), -8.0f);
}

// The strike: the first thing on the ray takes it; the sound plays for any hit.
TEST(StrikeTest, HitsTheCatOrAnAllyAndSoundsForAnyHit) {
  struct Case {
    const char* victim;
    int sound_setting;
    int sounds;
  } cases[] = {{"cat", 0, 1}, {"ally", 0, 1}, {"post", 0, 1}, {"nothing", 0, 0}, {"cat", 1, 0}};
  for (auto c : cases) {
    SCOPED_TRACE(testing::Message() << c.victim << " sound " << c.sound_setting);
    Pack<RunAway> p(40.0f);
    p.store.set_int(keys::Sound, c.sound_setting);
    std::string victim = c.victim;
    AllyHealthBehaviour* kit = victim == "ally" ? &p.ally("Kit", {0, 0, 1.5f}) : nullptr;
    if (victim == "cat") p.cat().set_position({0, 0, 1.5f});
    if (victim == "post") {
      GameObject* post = p.world->create_object("Post");
      post->set_position({0, 1, 1.5f});
      post->add_component<BoxCollider>()->size = vec3(0.5f);
    }
    p.frames(1);  // physics takes in what was just made
    p.wolf->get_component<EnemyAttack>()->f_Attack();
    EXPECT_EQ(p.cat_health(), victim == "cat" ? 90.0f : 100.0f);
    if (kit) {
      EXPECT_EQ(kit->health, 90.0f);
    }
    EXPECT_EQ(p.audio->count("peck"), c.sounds);
  }
}

TEST(StrikeTest, ReachIsHitRange) {
  for (float d : {2.2f, 2.4f}) {  // the cat's capsule front is 0.3 nearer
    SCOPED_TRACE(d);
    Pack<RunAway> p(d);
    p.wolf->get_component<EnemyAttack>()->f_Attack();
    EXPECT_EQ(p.cat_health(), d < 2.3f ? 90.0f : 100.0f);
  }
}

// The fall speed keeps growing after landing; the ground still holds the creature.
TEST(EnemyMoveTest, FallSpeedIsNeverResetOnLanding) {
  Pack<RunAway> p(40.0f);
  p.wolf->set_position({0, 2, 0});
  auto* fall = p.wolf->add_component<EnemyMove>();
  p.seconds(1.0);
  EXPECT_NEAR(fall->moveDirection.y, -20.0f, 0.4f);
  p.seconds(1.0);
  EXPECT_NEAR(fall->moveDirection.y, -40.0f, 0.4f);
  EXPECT_NEAR(p.wolf->position().y, 0.0f, 0.1f);
}

}  // namespace
}  // namespace pq::test
