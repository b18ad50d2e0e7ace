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

// A quest object configured with a LevelID of 10 or more brings the mate
// along even before the mate is unlocked.
TEST(QuestStartTest, AConfiguredLevelOfTenOrMoreBringsTheMate) {
  for (int32_t configured : {9, 10, 12}) {
    SCOPED_TRACE(configured);
    test::Hub h([](Store&) {},
                [configured](World& w) {
                  w.scenes().on_activated.push_back([configured](World& world, const std::string&) {
                    world.find("Hub")->get_component<QuestGame>()->LevelID = configured;
                  });
                });
    EXPECT_EQ(h.active("Mate"), configured >= 10);
  }
}

// The second and third kittens join on the completion that makes 30 and 40
// played quests, and are unlocked for the shop.
TEST(QuestStartTest, KittensJoinAtThirtyAndFortyQuests) {
  struct Case {
    int32_t played;
    const char* kid;
    const char* key;
  };
  for (const Case c : {Case{29, "Kid2", keys::inapp_Kid2}, Case{39, "Kid3", keys::inapp_Kid3}}) {
    SCOPED_TRACE(c.played);
    test::Hub h([&](Store& s) {
      s.set_int(keys::totalplayedquests, c.played);
      s.set_int(keys::curr_quest, 2);
    });
    EXPECT_FALSE(h.active(c.kid));
    h.quest().RemaningWater();  // quest 2 done
    EXPECT_TRUE(h.active(c.kid));
    EXPECT_EQ(h.store.get_int(c.key), 1);
  }
}

// A random mushroom quest switches the arrow zones off along with the arrow.
TEST(QuestStartTest, RandomMushroomQuestSwitchesTheArrowZonesOff) {
  test::Hub h([](Store& s) { s.set_int(keys::now_random, 1); });
  QuestGame& q = h.quest();
  for (const char* o : {"Arrow", "ArrowOn", "ArrowOff"}) h.at(o).set_active(true);
  q.LevelID = 10;
  q.Load_Random_Quest(0);
  for (const char* o : {"Arrow", "ArrowOn", "ArrowOff"}) EXPECT_FALSE(h.active(o)) << o;
}

// The level label is display: without it the quest is still set up and
// its info box still opens.
TEST(QuestStartTest, WithoutTheLevelLabelTheQuestIsStillSetUp) {
  test::Hub h([](Store& s) { s.set_int(keys::curr_quest, 5); },
              [](World& w) {
                w.scenes().on_activated.push_back([](World& world, const std::string&) {
                  world.find("Hub")->get_component<QuestGame>()->level_text = nullptr;
                });
              });
  QuestGame& q = h.quest();
  EXPECT_EQ(q.foodValue, static_cast<int32_t>(q.QID[5].Food.size()));
  EXPECT_EQ(q.InfoString, "Eat five apples.");
  h.seconds(1.6);
  EXPECT_TRUE(h.active("Popups/Info"));
  EXPECT_TRUE(h.log.contains("QuestGame (Hub): level_text is not set"));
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
