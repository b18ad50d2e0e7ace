/*
 * Checks how quest completions fill the experience bar and how a full bar becomes a level. Filling
 * and levelling are separate steps: a completion raises the bar and its stored value, and a
 * following frame finds the bar full, raises the level and empties both. The tests reach the full
 * bar by playing quests, from the store and by setting the image directly.
 */
#include <gtest/gtest.h>

#include "game/core/keys.h"
#include "game/hub_fixture.h"
#include "platform/anim/animator.h"

namespace pq {
namespace {

TEST(ExperienceTest, ThirdCompletionFillsTheBarAndTheNextFrameLevelsUp) {
  test::Hub h([](Store& s) { s.set_int(keys::curr_quest, 2); });
  QuestGame& q = h.quest();
  q.RemaningWater();  // 2 -> 3
  q.RemaningGift();   // 3 -> 4
  EXPECT_NEAR(h.fill("Quest/ExpBar"), 0.8f, 1e-6);
  // Eight times 10 points meet this quest's target of 80. Each completion adds 0.4, so the third
  // would bring 0.8 to 1.2.
  for (int i = 0; i < 8; ++i) q.RemaningScore(10, points_code::football);
  // The bar holds 1.0, not 1.2, and so does the store, until the next frame.
  EXPECT_FLOAT_EQ(h.fill("Quest/ExpBar"), 1.0f);
  EXPECT_FLOAT_EQ(h.store.get_float(keys::currunt_exp__bar), 1.0f);
  EXPECT_EQ(h.store.get_int(keys::currunt_lvl), 0);
  h.frames(1);
  EXPECT_EQ(h.store.get_int(keys::currunt_lvl), 1);
  EXPECT_EQ(h.store.get_float(keys::currunt_exp__bar), 0.0f);
  // Reading the key as an integer gives back the default, so the reset did not store it under
  // another type.
  EXPECT_EQ(h.store.get_int(keys::currunt_exp__bar, -1), -1) << "stays a float key";
  EXPECT_EQ(h.fill("Quest/ExpBar"), 0.0f);
  EXPECT_EQ(h.text("Quest/Level"), "1");
  EXPECT_TRUE(h.active("Quest/LevelUpFx"));
  EXPECT_TRUE(h.active("Quest/LevelUpText"));
  EXPECT_EQ(h.at("Quest/Profile").get_component<Animator>()->state, "profile");
  h.seconds(8.1);
  EXPECT_FALSE(h.active("Quest/LevelUpFx"));
  EXPECT_FALSE(h.active("Quest/LevelUpText"));
}

TEST(ExperienceTest, StoredFullBarLevelsUpInTheFirstFrame) {
  test::Hub h([](Store& s) {
    s.set_float(keys::currunt_exp__bar, 1.3f);
    s.set_int(keys::currunt_lvl, 4);
  });
  // No frame is run here, since the hub has already run its first one while being built.
  EXPECT_EQ(h.store.get_int(keys::currunt_lvl), 5);
  EXPECT_EQ(h.text("Quest/Level"), "5");
}

// Without the level label the level still rises once and the bar empties;
// only the label's own step is skipped.
TEST(ExperienceTest, MissingLevelLabelStillLevelsUpOnce) {
  test::Hub h;
  QuestGame& q = h.quest();
  q.level_text = nullptr;
  // Only the image is filled and the store is left alone, so it is the image that sets off the
  // level-up.
  h.on<Image>("Quest/ExpBar").set_fill_amount(1.0f);
  // Three frames would give three levels if the missing label kept the bar from being emptied.
  h.frames(3);
  EXPECT_EQ(h.store.get_int(keys::currunt_lvl), 1);
  EXPECT_EQ(h.fill("Quest/ExpBar"), 0.0f);
  EXPECT_EQ(h.store.get_float(keys::currunt_exp__bar), 0.0f);
  EXPECT_TRUE(h.active("Quest/LevelUpFx"));
  EXPECT_TRUE(h.log.contains("QuestGame (Hub): level_text is not set"));
}

}  // namespace
}  // namespace pq
