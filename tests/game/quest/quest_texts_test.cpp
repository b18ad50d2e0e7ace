/*
 * Checks the quest sentence that LoadNextQuestInfo writes to InfoString and to the quest label,
 * and the opening and closing of the task panel. The sentence depends on LevelID, Target_value and
 * Now_Random, so the table test sets those fields by hand on a single hub and reloads the text. A
 * second test reaches quest 14 by finishing quest 13, so that the switch to random mode happens
 * inside the game code.
 */
#include <gtest/gtest.h>

#include "game/core/keys.h"
#include "game/hub_fixture.h"

namespace pq {
namespace {

TEST(QuestTextsTest, EveryTextInBothModes) {
  struct Case {
    int id;
    const char* story;
    const char* random;  // with a target of 3
  };
  // The texts are compared character for character, so their spelling and double spaces are part
  // of what is expected. Rows with two equal texts ignore the target: row 0 still says 2 although
  // Target_value is 3.
  const Case cases[] = {
      {0, "Cat is hungry! Eat 2 Meat pieces .", "Cat is hungry! Eat 2 Meat pieces ."},
      {1, "kill 1 hen.", "kill 3 hen."},
      {2, "Cat is thirsty! drink water.", "Cat is thirsty! drink water."},
      {3, "pick a gift and deliver in the house.", "pick a gift and deliver in the house."},
      {4, "Hit footballs to gain points .", "Hit footballs to gain points ."},
      {5, "Eat five apples.", "Eat 3 apples."},
      {6, "Kill two wolfs.", "Kill 3  wolfs."},
      {7, "Collect ten coins to complete the quest.", "Collect  3  coins to complete the quest."},
      {8, "Kill four rats.", "kill 3 rats."},
      {9, "Hit objects to gain points in the house.", "Hit objects to gain points in the house."},
      {10, "Cat is hungry!.eat four mashrooms", "Cat is hungry!.eat 3 mashrooms."},
      {11, "kill three rabbits.", "kill 3 rabbits."},
      {12, "Pick two milk bottles to heal-up.", "Pick 3 milk bottles to heal-up."},
      {13, "kill two spiders.", "kill 3 spiders."},
      {14, "kill one Chick.", "kill 3 chick."},
  };
  test::Hub h;
  QuestGame& q = h.quest();
  for (const auto& c : cases) {
    q.LevelID = c.id;
    q.Target_value = 3;
    q.Now_Random = false;
    q.LoadNextQuestInfo();
    EXPECT_EQ(q.InfoString, c.story);
    q.Now_Random = true;
    q.LoadNextQuestInfo();
    EXPECT_EQ(q.InfoString, c.random);
    EXPECT_EQ(h.text("Quest/Info"), c.random);
  }
  // The expected text is the one left by the loop's last pass, id 14 in random mode, so this check
  // depends on the last row of the table.
  q.LevelID = 15;
  q.LoadNextQuestInfo();
  EXPECT_EQ(q.InfoString, "kill 3 chick.");  // outside 0..14 nothing happens
}

// Finishing story quest 13 sets up quest 14, which switches random mode on;
// its text is still the story one, not the random form with no target.
TEST(QuestTextsTest, LastStoryQuestShowsItsStoryText) {
  test::Hub h([](Store& s) { s.set_int(keys::curr_quest, 13); });
  QuestGame& q = h.quest();
  // A wrong starting level would skip the loop below. The loop also stops once value reaches 0, so
  // a quest that never advances fails the next assertion instead of hanging the test.
  ASSERT_EQ(q.LevelID, 13);
  while (q.LevelID == 13 && q.value > 0) q.RemaningEnemies(3);
  ASSERT_EQ(q.LevelID, 14);
  EXPECT_TRUE(q.Now_Random);
  EXPECT_EQ(q.InfoString, "kill one Chick.");
  EXPECT_EQ(h.text("Quest/Info"), "kill one Chick.");
}

TEST(QuestTextsTest, TaskPanelOpensAndCloses) {
  test::Hub h;
  h.quest().Task_panel_on();
  EXPECT_TRUE(h.active("Quest/TP"));
  EXPECT_FALSE(h.active("Quest/TPOn"));
  EXPECT_TRUE(h.active("Quest/TPOff"));
  h.quest().Task_panel_off();
  EXPECT_FALSE(h.active("Quest/TP"));
  EXPECT_TRUE(h.active("Quest/TPOn"));
}

}  // namespace
}  // namespace pq
