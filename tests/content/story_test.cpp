#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>

#include <string>
#include <vector>

#include "game/core/keys.h"
#include "game/creatures/health_behaviour.h"
#include "game/interactions/gift.h"
#include "game/player/player_health_behaviour.h"
#include "game/quest/quest_game.h"
#include "game/scene/game_manager.h"
#include "platform/audio/audio_backend.h"
#include "platform/ui/button.h"
#include "sim/sim_run.h"
#include "dump_query.h"
#include "test_world.h"

namespace pq::test {
namespace {

// The shipped gameplay scene, played by hand: the cat is put where it walks
// to, the scene's own buttons are pressed, creatures take a killing bite.
struct Story : TestWorld {
  explicit Story(int32_t quest = 0, int32_t played = 0) : TestWorld(PQ_CONTENT_DIR) {
    gift_pick_drop::pick = false;  // one flag for every gift, kept between scenes
    use_recording_audio(*world);
    if (quest > 0) store.set_int(keys::curr_quest, quest);
    if (quest >= 10) store.set_int(keys::mate_unlock, 1);  // stored when quest 10 began
    store.set_int(keys::totalplayedquests, played);
    EXPECT_TRUE(world->scenes().load_now("MainScene")) << (log.lines().empty() ? "" : log.lines().back());
    frames(1);
    close_info();
  }

  GameObject& at(const std::string& path) {
    GameObject* o = world->find(path);
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }
  int32_t curr_quest() { return store.get_int(keys::curr_quest); }
  QuestGame& quest() { return *at("Hub").get_component<QuestGame>(); }

  // The quest box opens a moment after a quest starts; its OK gives the controls back.
  void close_info() {
    seconds(2.0);
    press("Canvas/Popups/Info/OK");
    frames(1);
  }
  void press(const std::string& path) {
    Button* b = at(path).get_component<Button>();
    ASSERT_NE(b, nullptr) << path;
    EXPECT_TRUE(b->can_press()) << path << " is not up";
    b->press();
    frames(1);
  }
  // Stands the cat on the target's spot, off anything else, so the triggers see
  // a fresh entry and then stays.
  void walk_to(const std::string& path) {
    vec3 p = at(path).position();
    GameObject& cat = at("Cat");
    cat.set_position({0, 0.1f, -40});
    frames(2);
    cat.set_position({p.x, 0.1f, p.z});
    frames(4);
  }
  void kill(const std::string& path) {
    auto* h = at(path).get_component<HealthBehaviour>();
    ASSERT_NE(h, nullptr) << path;
    h->TakeDamage(1000);
    frames(2);
  }
  // Lines other than the game's own chatter are authoring errors. Started on
  // its own the scene has no menu before it and no ad placements.
  void expect_clean_log() {
    for (const auto& line : log.lines()) {
      bool chatter = line.find_first_not_of("0123456789") == std::string::npos;  // the next quest's number
      for (const char* ok : {"no main menu has run", "no ad placements in this world", "TotalPlayedQuests :",
                             "gift_drop", "collide", "has no method \"  ShowInfoBox\""})
        chatter = chatter || line.find(ok) != std::string::npos;
      if (!chatter) ADD_FAILURE() << line;
    }
  }
};

TEST(StoryTest, FirstFiveQuestsPlayThroughInOneGo) {
  Story s;
  ASSERT_EQ(s.quest().LevelID, 0);

  for (const char* meat : {"World/Meat1", "World/Meat2"}) {
    s.walk_to(meat);
    s.press("Canvas/Controls/EatMeat");
  }
  EXPECT_EQ(s.curr_quest(), 1);
  s.close_info();

  s.kill("Hen1");
  EXPECT_EQ(s.curr_quest(), 2);
  s.close_info();

  s.walk_to("World/Pond");
  s.press("Canvas/Controls/Drink");
  EXPECT_EQ(s.curr_quest(), 3);
  s.close_info();

  ASSERT_TRUE(s.at("World/Gift").active_in_hierarchy());
  s.walk_to("World/Gift");
  s.press("Canvas/Controls/GiftPick");
  EXPECT_TRUE(s.at("World/GiftZone").active_in_hierarchy());
  s.seconds(2.1);  // the joystick comes back
  s.walk_to("World/GiftZone");
  // The gift rides on the cat.
  EXPECT_LT(glm::distance(s.at("Cat/Gift").position(), s.at("Cat/PickPoint").position()), 0.01f);
  s.press("Canvas/Controls/GiftDrop");
  EXPECT_EQ(s.curr_quest(), 4);
  s.close_info();

  for (int i = 1; i <= 4; ++i) {
    s.walk_to("World/Football" + std::to_string(i));
    if (i < 4) {
      EXPECT_EQ(s.quest().counter_for_all, 20 * i);
    }
  }
  EXPECT_EQ(s.curr_quest(), 5);
  s.expect_clean_log();
}

// Every later story quest, started from the stored position, is finished with
// what the scene holds.
TEST(StoryTest, EveryLaterQuestCanBeFinishedInTheScene) {
  enum Act { eat_apple, kill, walk, eat_mushroom };
  struct Case {
    int32_t quest;
    Act act;
    std::vector<std::string> things;
  } cases[] = {
      {5, eat_apple, {"World/Apple1", "World/Apple2", "World/Apple3", "World/Apple4", "World/Apple5"}},
      {6, kill, {"Wolf1", "Wolf2"}},
      {7, walk, {"World/Coin1", "World/Coin2", "World/Coin3", "World/Coin4", "World/Coin5", "World/Coin6",
                 "World/Coin7", "World/Coin8", "World/Coin9", "World/Coin10"}},
      {8, kill, {"Rat1", "Rat2", "Rat3", "Rat4"}},
      {9, walk, {"World/HouseThing1", "World/HouseThing2", "World/HouseThing3", "World/HouseThing4",
                 "World/HouseThing5", "World/HouseThing6"}},
      {10, eat_mushroom, {"World/Mushroom1", "World/Mushroom2", "World/Mushroom3", "World/Mushroom4"}},
      {11, kill, {"Rabbit1", "Rabbit2", "Rabbit3"}},
      {12, walk, {"World/Milk1", "World/Milk2"}},
      {13, kill, {"Spider1", "Spider2"}},
      {14, kill, {"Chick1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.quest);
    Story s(c.quest);
    ASSERT_EQ(s.quest().LevelID, c.quest);
    for (const std::string& thing : c.things) {
      EXPECT_EQ(s.quest().LevelID, c.quest) << "finished early, before " << thing;
      switch (c.act) {
        case eat_apple: s.walk_to(thing); s.press("Canvas/Controls/EatApple"); break;
        case eat_mushroom: s.walk_to(thing); s.press("Canvas/Controls/EatMushroom"); break;
        case kill: s.kill(thing); break;
        case walk: s.walk_to(thing); break;
      }
    }
    EXPECT_EQ(s.quest().LevelID, c.quest + 1);
    if (c.quest < 14) {
      EXPECT_EQ(s.curr_quest(), c.quest + 1);
    }
    if (c.quest >= 9) {
      EXPECT_TRUE(s.at("Mate").active_in_hierarchy());  // joins when quest 10 begins
    }
    s.seconds(1.0);  // the mate and any creature near the cat get to act
    s.expect_clean_log();
  }
}

// A wolf that sees the cat runs at it and bites; a killed wolf leaves its
// remains and another comes back at one of the wolf spots.
TEST(StoryTest, WolvesHuntTheCatAndComeBackWhenKilled) {
  Story s(6);
  GameObject& wolf = s.at("Wolf1");
  auto& cat = *s.at("Cat").get_component<PlayerHealthBehaviour>();
  const float full = cat.health;
  s.at("Cat").set_position(wolf.position() + vec3(6, 0.1f, 0));
  s.seconds(5.0);
  EXPECT_LT(cat.health, full);
  EXPECT_LT(glm::distance(wolf.position(), s.at("Cat").position()), 3.0f);

  const vec3 died_at = wolf.position();
  s.kill("Wolf1");
  EXPECT_EQ(s.quest().counter_for_all, 1);
  GameObject* remains = s.world->find("WolfBody");
  ASSERT_NE(remains, nullptr);
  EXPECT_LT(glm::distance(remains->position(), died_at), 0.5f);
  int wolves = 0;
  for (GameObject* o : s.world->find_all_with_tag("Enemy")) wolves += o->name().rfind("Wolf", 0) == 0;
  EXPECT_EQ(wolves, 3);
}

// The simulator plays the first six quests and a wolf of the seventh from a
// timeline of stick moves and taps on the on-screen buttons; the hen dies of
// two bites, the wolf of four.
TEST(StoryTest, TimelinePlaysTheFirstSixQuestsWithTheStickAndTaps) {
  SimOptions o;
  o.content = PQ_CONTENT_DIR;
  o.scene = "MainScene";
  o.duration = 80.0;
  o.timeline = std::string(PQ_CONTENT_DIR) + "/timelines/story_start.timeline";
  SimResult r = run_sim(o);
  ASSERT_EQ(r.exit_code, 0) << r.error;
  EXPECT_EQ(r.dump["store"]["int"]["curr_quest"], 6);
  EXPECT_EQ(r.dump["store"]["int"]["totalplayedquests"], 6);
  EXPECT_EQ(dump_fields(r.dump, "Hub", "QuestGame")["counter_for_all"], 1);  // one wolf of two
  bool gift_left = false;
  for (auto& obj : r.dump["objects"]) gift_left = gift_left || obj["path"] == "Cat/Gift" || obj["path"] == "World/Gift";
  EXPECT_FALSE(gift_left);  // delivered, and gone
  EXPECT_EQ(r.dump["store"]["saving"], true);
  EXPECT_EQ(dump_object(r.dump, "Canvas/SaveNotice/Text")["active"], false);
}

// The game started twice: the other one holds the store's lock for the whole
// run. Play goes on from memory, nothing half-saved reaches the disk, and the
// HUD tells the player.
TEST(StoryTest, ALockedStoreShowsTheNoticeWhilePlayGoesOn) {
  char tmpl[] = "/tmp/pawquest-story-XXXXXX";
  std::filesystem::path dir = mkdtemp(tmpl);
  Log quiet;
  quiet.set_echo(false);
  open_sqlite_store(dir, quiet)->set_int(keys::TotalMoney, 70);  // an earlier session's save
  sqlite3* other = nullptr;
  sqlite3_open((dir / kStoreFileName).c_str(), &other);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

  SimOptions o;
  o.content = PQ_CONTENT_DIR;
  o.scene = "MainScene";
  o.duration = 13.0;  // the meat eaten and the hen killed
  o.store_folder = dir.string();
  o.timeline = std::string(PQ_CONTENT_DIR) + "/timelines/story_start.timeline";
  SimResult r = run_sim(o);
  ASSERT_EQ(r.exit_code, 0) << r.error;
  EXPECT_EQ(r.dump["store"]["saving"], false);
  EXPECT_EQ(r.dump["store"]["int"]["curr_quest"], 2);
  EXPECT_EQ(r.dump["store"]["int"][keys::TotalMoney], 70);
  EXPECT_EQ(dump_object(r.dump, "Canvas/SaveNotice/Text")["active"], true);
  auto label = dump_fields(r.dump, "Canvas/SaveNotice/Text", "Label");
  EXPECT_EQ(label["text"], "Progress is not being saved");

  sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  auto after = open_sqlite_store(dir, quiet);
  EXPECT_EQ(after->get_int(keys::TotalMoney), 70);
  EXPECT_FALSE(after->has(keys::curr_quest));
  after.reset();
  std::filesystem::remove_all(dir);
}

// After enough quests the mate and three kittens are out; they run after the
// cat when it goes off.
TEST(StoryTest, TheWholeFamilyFollowsTheCat) {
  Story s(12, 40);
  const char* family[] = {"Mate", "Kid1", "Kid2", "Kid3"};
  for (const char* who : family) ASSERT_TRUE(s.at(who).active_in_hierarchy()) << who;
  const vec3 away{-20, 0.1f, -4};
  s.at("Cat").set_position(away);
  s.seconds(4.0);
  for (const char* who : family) EXPECT_LT(glm::distance(s.at(who).position(), away), 5.0f) << who;
  s.expect_clean_log();
}

}  // namespace
}  // namespace pq::test

namespace pq::test {
namespace {

// The success pop-up opens when the story's last quest is done, and its Next
// leads on to the level list; the quests after it (random mode) do not open it.
TEST(StoryTest, TheLastStoryQuestOpensTheSuccessBox) {
  Story s(14);
  EXPECT_FALSE(s.at("Canvas/Popups/Success").active_in_hierarchy());
  s.kill("Chick1");
  s.frames(2);
  ASSERT_TRUE(s.at("Canvas/Popups/Success").active_in_hierarchy());
  EXPECT_TRUE(s.at("Canvas/Popups/Backdrop").active_in_hierarchy());
  s.press("Canvas/Popups/Success/Next");
  s.frames(1);
  EXPECT_EQ(s.world->scenes().current(), "LevelSelector");
}

TEST(StoryTest, TheCountdownRunningOutOpensTheSuccessBox) {
  Story s(2);
  GameManager* gm = GameManager::Instance.get();
  ASSERT_NE(gm, nullptr);
  gm->TimeCount = 1.0f;
  gm->TimeBool = true;
  s.seconds(0.9);
  EXPECT_FALSE(s.at("Canvas/Popups/Success").active_in_hierarchy());
  s.seconds(0.2);
  EXPECT_TRUE(s.at("Canvas/Popups/Success").active_in_hierarchy());
  s.press("Canvas/Popups/Success/Home");
  s.frames(1);
  EXPECT_EQ(s.world->scenes().current(), "MainMenu");
}

}  // namespace
}  // namespace pq::test
