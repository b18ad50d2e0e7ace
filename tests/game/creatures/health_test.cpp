/*
 * Follows creatures from the first hit to what their death leaves behind: remains, a respawned
 * copy, quest progress, experience and log lines. Tests set up the Meadow hen, or an ally built in
 * code, and call TakeDamage directly, so no attacker or aiming is involved. Most effects of a
 * death can be read right after the call, but the dead creature itself lasts until the frame ends,
 * which is why frames run before objects are counted.
 */
#include "game/core/keys.h"
#include "meadow.h"
#include "platform/store/store.h"

namespace pq::test {
namespace {

TEST(CreatureHealthTest, SceneStartFillsHealthAndBar) {
  Meadow m;
  EXPECT_EQ(m.hen().health, 50.0f);  // MaxHealth, not the default 100
  EXPECT_EQ(m.on<Image>("Hen/Bar").fill_amount(), 1.0f);
}

// The test is health <= 0: a hit of exactly what is left kills.
TEST(CreatureHealthTest, AHitOfExactlyTheRemainingHealthKills) {
  for (int damage : {49, 50}) {
    SCOPED_TRACE(damage);
    Meadow m;
    m.hen().TakeDamage(damage);
    EXPECT_EQ(m.audio->count("cluck"), 1);
    // With 49 damage the bar shows 1/50, or 0.02, and the hen lives; with 50 it shows 0 and the
    // hen is due to be destroyed.
    EXPECT_FLOAT_EQ(m.on<Image>("Hen/Bar").fill_amount(), (50.0f - damage) / 50.0f);
    EXPECT_EQ(m.at("Hen").destroy_pending(), damage == 50);
  }
}

TEST(CreatureHealthTest, DeathLeavesRemainsRespawnsAtADrawnSpotAndGoes) {
  Meadow m;
  // Fixes the random draw at 1, so the respawn takes the second entry of no_of_position, the spot
  // at x = -20.
  m.world->random().script({1});
  GameObject& hen = m.at("Hen");
  hen.set_position({3, 0, 4});
  m.hen().TakeDamage(30);
  // The first 30 leaves 20 of 50, so this one deals more than is left and kills.
  m.hen().TakeDamage(30);

  GameObject* body = m.gm().EnemyDeathBody.get();
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->name(), "HenBody");
  EXPECT_EQ(body->position(), vec3(3, 0, 4));
  EXPECT_EQ(m.hen().Currunt_pos, 1);
  m.frames(1);
  EXPECT_EQ(m.world->find("Hen"), m.world->find_with_tag("Enemy"));  // the old one is gone
  GameObject* fresh = m.world->find_with_tag("Enemy");
  ASSERT_NE(fresh, nullptr);
  EXPECT_NE(fresh, &hen);
  EXPECT_NEAR(fresh->position().x, -20.0f, 1e-4f);  // Spot1
  auto* health = fresh->get_component<HealthBehaviour>();
  // The copy comes from a creature that has just died, yet it must start at full health and keep
  // its kind flag and both spots, or it could neither count for a quest nor respawn in its turn.
  EXPECT_EQ(health->health, 50.0f);
  EXPECT_TRUE(health->hen_chk);
  EXPECT_EQ(health->no_of_position.size(), 2u);
  EXPECT_EQ(m.count_roots("HenBody"), 1);

  // The copy dies the same way, and its remains replace the current item.
  health->TakeDamage(50);
  EXPECT_NE(m.gm().EnemyDeathBody.get(), body);
  m.frames(1);
  EXPECT_EQ(m.count_roots("HenBody"), 2);
  // count_roots matches by prefix, so "Hen" also counts the two HenBody objects; taking them off
  // leaves the one living hen.
  EXPECT_EQ(m.count_roots("Hen") - m.count_roots("HenBody"), 1);
}

// A hen counts toward quest 1 only; every kill gives 0.4 stored and 0.2 on the bar.
TEST(CreatureHealthTest, KillsCountOnlyForTheirKindsQuestButAlwaysGiveExperience) {
  struct Case {
    const char* flag;
    int32_t level;
    bool counts;
  } cases[] = {{"hen", 1, true},     {"hen", 6, false}, {"wolf", 6, true},   {"rabbit", 11, true},
               {"spider", 13, true}, {"rat", 8, true},  {"chick", 14, true}, {"none", 1, false}};
  for (auto c : cases) {
    SCOPED_TRACE(testing::Message() << c.flag << " in quest " << c.level);
    Meadow m;
    m.store.set_float(keys::currunt_exp__bar, 0.1f);
    HealthBehaviour& hen = m.hen();
    std::string flag = c.flag;
    // All six flags are assigned, so a case has its own kind switched on and no other, and "none"
    // has no kind at all.
    hen.hen_chk = flag == "hen";
    hen.wolf_chk = flag == "wolf";
    hen.rabit_chk = flag == "rabbit";
    hen.spider_chk = flag == "spider";
    hen.rat_chk = flag == "rat";
    hen.chick_chk = flag == "chick";
    m.quest().LevelID = c.level;
    m.quest().value = 3;
    hen.TakeDamage(100);
    EXPECT_EQ(m.quest().value, c.counts ? 2 : 3);
    // The store began at 0.1 and the bar at 0, so a kill brings them to 0.5 and 0.2: the bar is
    // not filled from the stored figure.
    EXPECT_FLOAT_EQ(m.store.get_float(keys::currunt_exp__bar), 0.5f);
    EXPECT_FLOAT_EQ(m.exp_fill(), 0.2f);
  }
}

TEST(CreatureHealthTest, TheHurtSoundHonoursTheSetting) {
  Meadow m;
  // A stored 1 mutes: the same hit with the setting at 0 plays "cluck".
  m.store.set_int(keys::Sound, 1);
  m.hen().TakeDamage(10);
  EXPECT_EQ(m.audio->count("cluck"), 0);
  EXPECT_EQ(m.hen().health, 40.0f);
}

// The creature lingers until the frame ends; a second hit then must not kill it again.
TEST(CreatureHealthTest, ASecondHitInTheFrameOfDeathDoesNotDieAgain) {
  Meadow m;
  m.quest().LevelID = 1;
  m.quest().value = 3;
  m.hen().TakeDamage(50);
  m.hen().TakeDamage(50);
  // A second death would show here as 1, on the bar as 0.4, and below as another body.
  EXPECT_EQ(m.quest().value, 2);
  EXPECT_FLOAT_EQ(m.exp_fill(), 0.2f);
  m.frames(1);
  EXPECT_EQ(m.count_roots("HenBody"), 1);
  EXPECT_EQ(m.world->find_all_with_tag("Enemy").size(), 1u);
}

TEST(CreatureHealthTest, WithoutRespawnPointsTheRestOfTheDeathStillRuns) {
  Meadow m;
  m.hen().no_of_position.clear();
  m.hen().TakeDamage(50);
  m.frames(1);
  // The dead hen is gone and, with no spot to draw, no copy has taken its place.
  EXPECT_EQ(m.world->find_all_with_tag("Enemy").size(), 0u);
  EXPECT_EQ(m.count_roots("HenBody"), 1);
  EXPECT_FLOAT_EQ(m.exp_fill(), 0.2f);
  EXPECT_EQ(m.log_count("HealthBehaviour (Hen): no_of_position is empty"), 1);
}

// A creature missing what its death needs is logged once and stays as it is.
TEST(CreatureHealthTest, AMissingDeathPieceStopsTheDeathBeforeAnyStep) {
  for (const char* missing : {"GM", "DeathBody", "exp_bar"}) {
    SCOPED_TRACE(missing);
    Meadow m;
    std::string what = missing;
    if (what == "GM") m.hen().GM = nullptr;
    if (what == "DeathBody") m.hen().DeathBody = nullptr;
    if (what == "exp_bar") m.gm().exp_bar = nullptr;
    m.quest().LevelID = 1;
    m.quest().value = 3;
    m.hen().TakeDamage(60);
    // Either hit is more than the 50 health, so the death is attempted twice; the log must still
    // hold a single line for the missing piece.
    m.hen().TakeDamage(60);
    m.frames(1);
    EXPECT_EQ(m.quest().value, 3);
    EXPECT_FALSE(m.at("Hen").destroy_pending());
    EXPECT_EQ(m.count_roots("HenBody"), 0);
    // No experience may be stored either: the pieces have to be checked before the first effect,
    // or a death could be rewarded while the creature stays.
    EXPECT_FLOAT_EQ(m.store.get_float(keys::currunt_exp__bar), 0.0f);
    EXPECT_EQ(m.log_count("HealthBehaviour (Hen): " + what), 1);
  }
}

TEST(AllyHealthTest, SurvivesNinetyNineThenDiesLeavingItsBodyAndVanishesLater) {
  Meadow m;
  AllyHealthBehaviour& kit = m.ally("Kit", {2, 0, 0});
  kit.TakeDamage(99);
  EXPECT_EQ(m.count_roots("KitBody"), 0);
  kit.TakeDamage(1);
  EXPECT_EQ(m.count_roots("KitBody"), 1);
  EXPECT_EQ(m.world->find("KitBody")->position(), vec3(2, 0, 0));
  kit.TakeDamage(5);  // while it vanishes: no second body
  // The body is there from the killing hit, while the ally itself is still present after 0.15 s
  // and gone by 0.25 s.
  m.seconds(0.15);
  EXPECT_NE(m.world->find("Kit"), nullptr);
  m.seconds(0.1);
  EXPECT_EQ(m.world->find("Kit"), nullptr);
  EXPECT_EQ(m.count_roots("KitBody"), 1);
}

}  // namespace
}  // namespace pq::test
