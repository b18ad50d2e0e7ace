/*
 * Drives the quest game through its events and checks counting, completion, what is stored and the
 * choice of the next quest. An event is tested against the current quest; when nothing remains to
 * be done, the quest completes and the next one is set up within the same call. The story runs in
 * order and then gives way to random draws, which the tests script so that the outcome is known.
 * Scripted numbers are used up in the order the game draws them, so a script has to match the
 * draws its quest makes.
 */
#include <gtest/gtest.h>

#include <functional>

#include "game/core/keys.h"
#include "game/hub_fixture.h"

namespace pq {
namespace {

// What finishes each story quest with the fixture's lists, and the target
// the next quest shows.
struct StoryStep {
  int id;
  std::function<void(QuestGame&)> finish;
  int next_target;
};

std::vector<StoryStep> story() {
  // Count and event are captured by value, because the returned function is run long after this
  // helper has finished.
  auto times = [](int n, std::function<void(QuestGame&)> f) {
    return [n, f](QuestGame& q) {
      for (int i = 0; i < n; ++i) f(q);
    };
  };
  return {
      {0, times(2, [](QuestGame& q) { q.RemaningFood(food_code::meat); }), 1},
      {1, times(1, [](QuestGame& q) { q.RemaningEnemies(kill_code::hen); }), 1},
      {2, times(1, [](QuestGame& q) { q.RemaningWater(); }), 1},
      {3, times(1, [](QuestGame& q) { q.RemaningGift(); }), 80},
      {4, times(8, [](QuestGame& q) { q.RemaningScore(10, points_code::football); }), 5},
      {5, times(5, [](QuestGame& q) { q.RemaningFood(food_code::apple); }), 2},
      {6, times(2, [](QuestGame& q) { q.RemaningEnemies(kill_code::wolf); }), 10},
      {7, times(10, [](QuestGame& q) { q.RemaningFood(food_code::coin); }), 4},
      {8, times(4, [](QuestGame& q) { q.RemaningEnemies(kill_code::rat); }), 120},
      {9, times(12, [](QuestGame& q) { q.RemaningScore(10, points_code::house); }), 4},
      {10, times(4, [](QuestGame& q) { q.RemaningFood(food_code::mushroom); }), 3},
      {11, times(3, [](QuestGame& q) { q.RemaningEnemies(kill_code::rabbit); }), 2},
      {12, times(2, [](QuestGame& q) { q.RemaningFood(food_code::milk); }), 2},
      {13, times(2, [](QuestGame& q) { q.RemaningEnemies(kill_code::spider); }), 1},
  };
}

TEST(QuestProgressTest, FullStoryThenRandomMode) {
  test::Hub h;
  QuestGame& q = h.quest();
  int played = 0;
  // One game plays the whole list, so each step relies on the set-up left by the one before. The
  // targets link the rows: the gift step promises 80, which the next row meets with eight times
  // 10.
  for (const StoryStep& step : story()) {
    SCOPED_TRACE("quest " + std::to_string(step.id));
    ASSERT_EQ(q.LevelID, step.id);
    // An event of another kind never counts.
    q.RemaningFood(step.id == 5 ? food_code::meat : food_code::apple);
    EXPECT_EQ(q.LevelID, step.id);
    step.finish(q);
    ++played;
    EXPECT_EQ(q.LevelID, step.id + 1);
    EXPECT_EQ(h.store.get_int(keys::curr_quest), step.id + 1);
    EXPECT_EQ(h.store.get_int(keys::targer_score), step.next_target);
    EXPECT_EQ(h.text("Quest/Target"), std::to_string(step.next_target));
    EXPECT_EQ(h.store.get_int(keys::totalplayedquests), played);
    EXPECT_EQ(q.counter_for_all, 0);
    // Finishing quest 9 sets up quest 10, and that set-up is what unlocks the mate.
    EXPECT_EQ(h.store.get_int(keys::mate_unlock), step.id >= 9 ? 1 : 0);
    EXPECT_EQ(h.store.get_int(keys::inapp_mate), step.id >= 9 ? 1 : 0);
    EXPECT_EQ(h.active("Mate"), step.id >= 9);
    // Random mode is switched on when quest 14 is set up, before that last story quest has been
    // played.
    EXPECT_EQ(h.store.get_int(keys::now_random), step.id >= 13 ? 1 : 0);
    EXPECT_EQ(q.Now_Random, step.id >= 13);
    h.frames(1);
  }
  EXPECT_TRUE(h.log.contains("TotalPlayedQuests :14"));
  EXPECT_EQ(h.sounds("success"), 14);

  // The chick ends the story; from here every completion draws.
  h.world->random().script({14, 14});
  q.RemaningEnemies(kill_code::chick);
  EXPECT_EQ(q.LevelID, 14);  // a repeat draw is kept
  EXPECT_EQ(h.store.get_int(keys::levelID), 14);
  EXPECT_EQ(h.store.get_int(keys::curr_quest), 14);  // random set-up stores nothing
  EXPECT_GE(q.value, 1);
  EXPECT_EQ(q.value, q.Target_value);

  h.world->random().script({3});
  // The count is copied into the loop variable first, because the last call completes the quest
  // and the new set-up replaces the game's own fields.
  for (int i = q.value; i > 0; --i) q.Enemies_function();
  // The store keeps the number drawn, 3, while the game plays quest 4 in its place. The target and
  // text below show that the whole set-up is that of quest 4.
  EXPECT_EQ(h.store.get_int(keys::levelID), 3);
  EXPECT_EQ(q.LevelID, 4);  // the gift quest is never random
  EXPECT_EQ(q.Scoretarget, 80);
  EXPECT_EQ(q.InfoString, "Hit footballs to gain points .");
  EXPECT_FALSE(h.active("DropPoint"));
}

TEST(QuestProgressTest, KittensJoinAtTwentyCompletionsAndEachLaterOne) {
  test::Hub h([](Store& s) {
    // One short of twenty, so the next completion brings the first kitten.
    s.set_int(keys::totalplayedquests, 19);
    s.set_int(keys::curr_quest, 2);
  });
  h.quest().RemaningWater();
  EXPECT_TRUE(h.active("Kid1"));
  EXPECT_EQ(h.store.get_int(keys::inapp_Kid), 1);
  EXPECT_FALSE(h.active("Kid2"));
  // Hidden by hand, so that the 21st completion has to show it again.
  h.at("Kid1").set_active(false);
  h.quest().RemaningGift();  // quest 3
  EXPECT_TRUE(h.active("Kid1"));
}

TEST(QuestProgressTest, PointsLandingOnTheTargetCompleteAndOvershootStartsAgain) {
  test::Hub h([](Store& s) { s.set_int(keys::curr_quest, 4); });
  QuestGame& q = h.quest();
  // Seven tens and a 5 make 75, so the next 10 passes 80 without landing on it. The count then
  // goes back to the full 80 and the quest stays.
  for (int i = 0; i < 7; ++i) q.RemaningScore(10, points_code::football);
  q.RemaningScore(5, points_code::football);  // 75
  q.RemaningScore(10, points_code::football);  // 85: overshoot
  EXPECT_EQ(h.text("Quest/Count"), "80");
  EXPECT_EQ(q.counter_for_all, 0);
  EXPECT_EQ(q.LevelID, 4);
  q.RemaningScore(10, points_code::house);  // wrong kind
  EXPECT_EQ(q.counter_for_all, 0);
  for (int i = 0; i < 8; ++i) q.RemaningScore(10, points_code::football);
  EXPECT_EQ(q.LevelID, 5);
}

TEST(QuestProgressTest, AllFiveTestsMustHoldTogether) {
  test::Hub h([](Store& s) { s.set_int(keys::curr_quest, 4); });
  QuestGame& q = h.quest();
  q.foodValue = 1;  // a record with an extra list waits for that event too
  for (int i = 0; i < 8; ++i) q.RemaningScore(10, points_code::football);
  EXPECT_EQ(q.LevelID, 4);
  // The food event runs the completion test itself, so the points already gathered are enough and
  // no further score is needed.
  q.Food_function();
  EXPECT_EQ(q.LevelID, 5);
}

TEST(QuestProgressTest, TwoEventsInOneChainCannotCompleteOneQuestTwice) {
  test::Hub h;
  QuestGame& q = h.quest();
  q.RemaningFood(food_code::meat);
  q.RemaningFood(food_code::meat);  // completes 0, sets up 1
  q.RemaningFood(food_code::meat);  // tested against quest 1: ignored
  // The third piece of meat neither completes quest 1, which wants a hen, nor lowers its count of
  // 1.
  EXPECT_EQ(q.LevelID, 1);
  EXPECT_EQ(h.store.get_int(keys::totalplayedquests), 1);
  EXPECT_EQ(q.value, 1);
}

TEST(QuestProgressTest, RandomDrawsAndTargets) {
  test::Hub h([](Store& s) { s.set_int(keys::now_random, 1); });
  QuestGame& q = h.quest();
  struct Case {
    int draw, level, value, water, food, score;
  };
  // increment has 6 entries: count draws are 1..5, scripted here as 3.
  for (const Case c : {Case{2, 2, 0, 1, 0, 0}, Case{9, 9, 0, 0, 0, 120}, Case{8, 8, 3, 0, 0, 0},
                       Case{12, 12, 0, 0, 3, 0}}) {
    // Quests with a drawn count take a second number from the script; the others draw only the
    // quest.
    if (c.value || c.food) h.world->random().script({c.draw, 3});
    else h.world->random().script({c.draw});
    q.LevelID = 0;  // so no draw repeats the finished id
    q.value = q.foodValue = q.waterValue = q.value1 = 0;
    // With the counts above at zero and the points equal to the target, nothing remains to be
    // done, so the check completes the quest at once and draws the next.
    q.counter_for_all = q.Scoretarget;
    q.CheckQuest();
    EXPECT_EQ(q.LevelID, c.level);
    EXPECT_EQ(q.waterValue, c.water) << c.draw;
    EXPECT_EQ(q.Scoretarget, c.score) << c.draw;
    if (c.value) {
      EXPECT_EQ(q.value, c.value);
    }
    if (c.food) {
      EXPECT_EQ(q.foodValue, c.food);
    }
  }
  // The last case drew quest 12 with a count of 3, and the text carries that number.
  EXPECT_EQ(q.InfoString, "Pick 3 milk bottles to heal-up.");
  EXPECT_TRUE(h.active("ArrowOn"));  // left on by the house quest until a mushroom quest
  EXPECT_FALSE(h.active("Arrow"));
}

TEST(QuestProgressTest, ConfigurationErrorStopsWhereItOccursAndKeepsWhatCameBefore) {
  test::Hub h([](Store& s) { s.set_int(keys::curr_quest, 9); });
  QuestGame& q = h.quest();
  // Records 0 to 9 remain, so quest 9 can still be played and the error comes while its successor
  // is set up.
  q.QID.resize(10);  // no record for quest 10
  for (int i = 0; i < 12; ++i) q.RemaningScore(10, points_code::house);
  // Quest 10's own steps ran; its count and the stores after it did not.
  EXPECT_TRUE(h.active("Mate"));
  EXPECT_EQ(h.store.get_int(keys::mate_unlock), 1);
  EXPECT_FALSE(h.active("Arrow"));
  // The new number is stored only after the record has been read, so the store still names quest
  // 9.
  EXPECT_EQ(h.store.get_int(keys::curr_quest), 9);
  EXPECT_TRUE(h.log.contains("QID has no record 10"));
  // The rest of the completion still happened, and nothing crashes afterwards.
  EXPECT_EQ(h.store.get_int(keys::totalplayedquests), 1);
  // The game is now left with a quest that is only partly set up; a further event and a few frames
  // must still pass without a crash.
  q.RemaningFood(food_code::mushroom);
  h.frames(3);
}

TEST(QuestProgressTest, CountTargetIsNeverBelowOne) {
  test::Hub h([](Store& s) { s.set_int(keys::now_random, 1); });
  QuestGame& q = h.quest();
  // With no entries there is no range to draw a count from, and the count must fall back to 1,
  // since a target of 0 would leave nothing to do.
  q.increment.clear();
  q.LevelID = 8;
  h.world->random().script({4});
  q.Load_Random_Quest(0);
  EXPECT_EQ(q.value, 1);
  EXPECT_EQ(q.Target_value, 1);
  // The scripted 4 is still waiting, which shows that setting up the quest did not use it.
  EXPECT_EQ(h.world->random().range(0, 10), 4);  // the empty range drew nothing
}

}  // namespace
}  // namespace pq
