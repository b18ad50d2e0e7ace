#include <gtest/gtest.h>

#include "game/core/keys.h"
#include "game/hub_fixture.h"
#include "game/quest/arow.h"

namespace pq {
namespace {

TEST(QuestStartTest, FreshInstallStartsTheMeatQuestAndOpensTheInfoBoxLater) {
  test::Hub h;
  QuestGame& q = h.quest();
  EXPECT_EQ(q.LevelID, 0);
  EXPECT_EQ(q.foodValue, 2);
  EXPECT_EQ(h.store.get_int(keys::targer_score), 2);
  EXPECT_EQ(h.text("Quest/Target"), "2");
  EXPECT_EQ(q.InfoString, "Cat is hungry! Eat 2 Meat pieces .");
  EXPECT_EQ(h.text("Quest/Info"), q.InfoString);
  EXPECT_EQ(h.text("Quest/Level"), "0");
  EXPECT_FALSE(h.active("Mate"));
  EXPECT_FALSE(h.active("Controls/Joystick"));  // hidden until the first OK

  h.seconds(1.4);
  EXPECT_FALSE(h.active("Popups/Info"));
  h.seconds(0.2);
  EXPECT_TRUE(h.active("Popups/Info"));
  EXPECT_TRUE(h.active("Popups/Backdrop"));
}

TEST(QuestStartTest, StoredStoryPositionRebuildsTheQuest) {
  struct Case {
    int quest, stored_target, score_target;
    bool arrow;
  };
  for (const Case c : {Case{4, 80, 80, false}, Case{9, 120, 120, true}, Case{6, 2, 0, false}}) {
    test::Hub h([&](Store& s) {
      s.set_int(keys::curr_quest, c.quest);
      s.set_int(keys::targer_score, c.stored_target);
    });
    QuestGame& q = h.quest();
    EXPECT_EQ(q.LevelID, c.quest);
    EXPECT_EQ(q.Scoretarget, c.score_target) << c.quest;
    EXPECT_EQ(h.text("Quest/Target"), std::to_string(c.stored_target));
    EXPECT_EQ(h.active("Arrow"), c.arrow);
    if (c.arrow) {
      EXPECT_EQ(h.at("Arrow").get_component<arow>()->target.get(), &h.at("House"));
      EXPECT_TRUE(h.active("ArrowOn"));
      EXPECT_TRUE(h.active("ArrowOff"));
    }
  }
}

TEST(QuestStartTest, RandomModeIgnoresTheStoryPosition) {
  test::Hub h([](Store& s) {
    s.set_int(keys::now_random, 1);
    s.set_int(keys::curr_quest, 14);
  });
  QuestGame& q = h.quest();
  EXPECT_TRUE(q.Now_Random);
  EXPECT_GE(q.LevelID, 1);
  EXPECT_LE(q.LevelID, 14);
  EXPECT_NE(q.LevelID, 3);  // a draw of 3 plays the football quest
}

// The start in random mode draws the quest, then its count, and shows both.
TEST(QuestStartTest, RandomModeDrawsTheQuestAndItsCount) {
  test::Hub h([](Store& s) { s.set_int(keys::now_random, 1); }, [](World& w) { w.random().script({8, 3}); });
  QuestGame& q = h.quest();
  EXPECT_EQ(q.LevelID, 8);
  EXPECT_EQ(q.Target_value, 3);
  EXPECT_EQ(q.value, 3);
  EXPECT_EQ(q.InfoString, "kill 3 rats.");
}

TEST(QuestStartTest, FamilyJoinsByTheStoredKeys) {
  test::Hub h([](Store& s) {
    s.set_int(keys::mate_unlock, 1);
    s.set_int(keys::totalplayedquests, 30);
  });
  EXPECT_TRUE(h.active("Mate"));
  EXPECT_TRUE(h.active("Kid1"));
  EXPECT_TRUE(h.active("Kid2"));
  EXPECT_FALSE(h.active("Kid3"));
  EXPECT_EQ(h.quest().totalplayedquests, 30);
}

TEST(QuestStartTest, MissingConfigurationStopsTheStepAndIsLoggedOnce) {
  test::Hub h([](Store& s) { s.set_int(keys::curr_quest, 20); });  // beyond the table
  EXPECT_TRUE(h.log.contains("QID has no record 20"));
  h.frames(5);
  int mentions = 0;
  for (auto& l : h.log.lines()) mentions += l.find("QID has no record") != std::string::npos;
  EXPECT_EQ(mentions, 1);
}

}  // namespace
}  // namespace pq
