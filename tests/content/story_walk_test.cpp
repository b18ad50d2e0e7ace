// The story played unattended, as a player plays it: the view is turned with
// a drag on the look area, the cat walked with a thumb on the stick, and every
// button (the quest box's OK, eat, drink, pick up, deliver, bite) is a tap
// through the UI's hit testing. It plays all fifteen story quests from a fresh
// store in one scene, then goes on into the random quests.
//
// PQ_BOT_TRACE=1 prints where it is every five seconds.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "game/core/keys.h"
#include "game/creatures/health_behaviour.h"
#include "game/player/attack_behaviour.h"
#include "game/player/player_health_behaviour.h"
#include "game/quest/quest_game.h"
#include "platform/runtime/world.h"
#include "touch_play.h"

namespace pq::test {
namespace {

enum class Act { walk, tap, kill, gift };
struct Quest {
  Act act;
  std::vector<std::string> things;
  const char* button = nullptr;  // what to tap on arrival
};

std::vector<std::string> numbered(const std::string& stem, int n) {
  std::vector<std::string> out;
  for (int i = 1; i <= n; ++i) out.push_back(stem + std::to_string(i));
  return out;
}

const Quest kStory[] = {
    {Act::tap, {"World/Meat1", "World/Meat2"}, "Canvas/Controls/EatMeat"},
    {Act::kill, {"Hen1"}},
    {Act::tap, {"World/Pond"}, "Canvas/Controls/Drink"},
    {Act::gift, {"World/Gift", "World/GiftZone"}},
    {Act::walk, numbered("World/Football", 4)},
    {Act::tap, numbered("World/Apple", 6), "Canvas/Controls/EatApple"},
    {Act::kill, numbered("Wolf", 3)},
    {Act::walk, numbered("World/Coin", 10)},
    {Act::kill, numbered("Rat", 4)},
    {Act::walk, numbered("World/HouseThing", 6)},
    {Act::tap, numbered("World/Mushroom", 5), "Canvas/Controls/EatMushroom"},
    {Act::kill, numbered("Rabbit", 3)},
    {Act::walk, numbered("World/Milk", 3)},
    {Act::kill, numbered("Spider", 2)},
    {Act::kill, {"Chick1"}},
};

struct Bot : TouchPlay {
  explicit Bot(const Keys& keys = {}) : TouchPlay("MainScene", keys) {}

  int32_t quest() { return key(keys::curr_quest); }
  int32_t played() { return key(keys::totalplayedquests); }
  double now() { return double(polls) / 60.0; }

  // Taps `path` when it shows, at most every 0.3 s (a thumb lifts between taps).
  void tap_when_shown(const std::string& path) {
    if (!shows(path) || now() - last_tap < 0.3) return;
    tap_if_shown(path);
    last_tap = now();
  }

  // One frame of a fight with `prey`: walk up to it, turn the cat to it with a
  // small pull back on the stick (the cat takes the view's heading whenever the
  // stick is off centre), bite when it is in front, and back off between bites.
  // A bite that did no harm met something in the way (a tree by a rat): the
  // next comes from further round the prey.
  void fight(GameObject& prey) {
    auto* health = prey.get_component<HealthBehaviour>();
    if (prey_.get() != &prey) {
      prey_ = ObjectRef(&prey);
      misses = 0;
      bitten_at = -1.0f;
    }
    vec3 cat = at("Cat").position(), p = prey.position();
    bool ready = !at("Cat").get_component<AttackBehaviour>()->attack;
    if (ready && bitten_at >= 0.0f) {
      if (health->health >= bitten_at) {
        ++misses;
        vec3 away = cat - p;
        from_side = glm::normalize(vec3(away.x, 0.0f, away.z) + vec3(1e-4f, 0.0f, 0.0f));
      }
      bitten_at = -1.0f;
    }
    vec3 spot = p;
    float stop = 0.8f;
    if (misses > 0) {
      float a = glm::radians(70.0f * static_cast<float>(misses));
      vec3 side{from_side.x * std::cos(a) - from_side.z * std::sin(a), 0.0f,
                from_side.x * std::sin(a) + from_side.z * std::cos(a)};
      spot = p + side * 0.85f;
      stop = 0.1f;
    }
    vec3 d = p - cat;
    d.y = 0.0f;
    float left = glm::length(d);
    float to_spot = glm::length(vec2(spot.x - cat.x, spot.z - cat.z));
    if (left > 1.3f || !ready || to_spot > stop + 0.2f) {
      head_for(spot, stop);
      return;
    }
    if (std::fabs(turn_to(p)) > 10.0f) {
      steer(p, 10.0f);  // turns the view; the stick stays centred
      push_stick(180.0f, 0.1f);
      return;
    }
    if (glm::dot(at("Cat").forward(), d) < 0.9f * left) {
      push_stick(180.0f, 0.1f);  // the cat turns to the view
      return;
    }
    if (!shows("Canvas/Controls/Bite") || now() - last_tap < 0.3) return frames(1);
    bitten_at = health->health;
    tap_if_shown("Canvas/Controls/Bite");
    last_tap = now();
  }

  // Plays the quest in play until the played count goes up; false when it
  // takes more than `limit` seconds or the cat dies.
  bool play(const Quest& q, double limit = 120.0) {
    int32_t start = played();
    std::map<const GameObject*, double> reached;  // when each thing was last reached
    for (double end = now() + limit; now() < end;) {
      tap_when_shown("Canvas/Popups/Info/OK");
      GameObject* cat = find("Cat");
      if (!cat) return false;  // killed
      // The first thing still there; on a walk the nearest not reached in the
      // last few seconds (footballs and house props stay and score at each
      // new bump, coins jump to a new spot).
      GameObject* target = nullptr;
      float best = 1e9f;
      for (const std::string& t : q.things) {
        GameObject* o = find(t);
        if (!o || !o->active_in_hierarchy()) continue;
        if (auto r = reached.find(o); r != reached.end() && now() - r->second < 6.0) continue;
        float d = glm::distance(o->position(), cat->position());
        if (q.act != Act::walk && q.act != Act::kill) {
          target = o;
          break;
        }
        if (d < best) best = d, target = o;
      }
      if (q.act == Act::gift && shows("Cat/Gift")) target = find("World/GiftZone");
      if (std::getenv("PQ_BOT_TRACE") && polls % 300 == 0)
        std::printf("  %.0f s %s at %.1f %.1f, cat %.1f %.1f, health %.0f\n", now(),
                    target ? target->path().c_str() : "-", target ? target->position().x : 0.0f,
                    target ? target->position().z : 0.0f, cat->position().x, cat->position().z,
                    cat->get_component<PlayerHealthBehaviour>()->health);
      if (!target) {
        frames(1);
      } else if (q.act == Act::kill) {
        fight(*target);
      } else {
        float dist = head_for(target->position(), 0.2f);
        if (q.act == Act::walk && dist < 0.8f) reached[target] = now();  // inside its trigger
        const char* button = q.button;
        if (q.act == Act::gift) button = shows("Cat/Gift") ? "Canvas/Controls/GiftDrop" : "Canvas/Controls/GiftPick";
        if (button) tap_when_shown(button);
      }
      if (played() > start) return true;
    }
    return false;
  }

  double last_tap = -1.0;
  ObjectRef prey_;
  int misses = 0;         // bites at this prey that did no harm
  float bitten_at = -1.0f;  // its health when the last bite went in
  vec3 from_side{0.0f};
};

// The whole story from a fresh store, then the success box; its Next leads to
// the level list, whose level goes back into play, now with random quests.
TEST(StoryWalkTest, TheBotPlaysTheWholeStoryByTouchThenRandomQuests) {
  Bot b;
  for (int32_t id = 0; id < 15; ++id) {
    ASSERT_EQ(b.quest(), id);
    ASSERT_TRUE(b.play(kStory[id])) << "quest " << id << " not finished within 120 s (or the cat died), at "
                                    << b.now() << " s";
    std::printf("quest %d done at %.1f s\n", id, b.now());
  }
  EXPECT_EQ(b.played(), 15);
  EXPECT_EQ(b.key(keys::now_random), 1);
  b.frames(2);
  ASSERT_TRUE(b.shows("Canvas/Popups/Success"));
  EXPECT_TRUE(b.shows("Canvas/Popups/Success/Home"));
  b.tap("Canvas/Popups/Success/Next");
  b.frames(2);
  ASSERT_EQ(b.scene(), "LevelSelector");
  EXPECT_EQ(b.text("Canvas/Title"), "Choose a level");
  b.tap("Canvas/Levels/Level0");
  b.seconds(2.5);  // the loading screen
  ASSERT_EQ(b.scene(), "MainScene");

  // Random quests: each shows its drawn goal in the quest box and the task
  // panel, counts from 0 to its target, and adds to the played count.
  b.seconds(2.0);
  for (int n = 0; n < 4; ++n) {
    SCOPED_TRACE(n);
    const int32_t id = b.at("Hub").get_component<QuestGame>()->LevelID;
    ASSERT_GE(id, 1);
    ASSERT_LT(id, 15);
    ASSERT_NE(id, 3);  // never the gift
    const std::string goal = b.text("Canvas/Quest/TaskPanel/Goal");
    EXPECT_EQ(goal, b.text("Canvas/Popups/Info/Text"));
    EXPECT_EQ(b.text("Canvas/Quest/TaskPanel/Count"), "0");
    const std::string target = b.text("Canvas/Quest/TaskPanel/Target");
    const Quest& q = kStory[id];
    if (q.act == Act::kill || (q.act == Act::tap && id != 2) || id == 7 || id == 12) {  // a drawn count
      EXPECT_NE(goal.find(" " + target + " "), std::string::npos) << goal << " / " << target;
    }
    std::printf("random quest %d: \"%s\", target %s\n", id, goal.c_str(), target.c_str());
    const int32_t played = b.played();
    ASSERT_TRUE(b.play(q)) << "random quest " << id << " not finished, at " << b.now() << " s";
    EXPECT_EQ(b.played(), played + 1);
    // The stored draw; a drawn gift quest is played as the footballs.
    const int32_t drawn = b.key(keys::levelID);
    EXPECT_EQ(drawn == 3 ? 4 : drawn, b.at("Hub").get_component<QuestGame>()->LevelID);
    EXPECT_FALSE(b.shows("Canvas/Popups/Success"));  // random quests open no success box
  }
  std::printf("done at %.1f s\n", b.now());
}

// From the last story quest's stored start: the chick bitten, the success
// box's Home leads to the menu.
TEST(StoryWalkTest, TheSuccessBoxsHomeLeadsToTheMenu) {
  Bot b({{keys::curr_quest, 14}, {keys::totalplayedquests, 14}, {keys::mate_unlock, 1}});
  ASSERT_TRUE(b.play(kStory[14]));
  b.frames(2);
  ASSERT_TRUE(b.shows("Canvas/Popups/Success"));
  EXPECT_EQ(b.text("Canvas/Popups/Success/Title"), "Well done!");
  b.tap("Canvas/Popups/Success/Home");
  b.frames(2);
  EXPECT_EQ(b.scene(), "MainMenu");
}

// A house prop the cat walks into slides on the ground and comes to rest; it
// neither climbs into the air nor carries the cat off.
TEST(StoryWalkTest, HousePropsStayOnTheGroundWhenTheCatPushesThem) {
  TouchPlay t("MainScene", {{keys::curr_quest, 9}});
  t.seconds(2.0);
  t.tap("Canvas/Popups/Info/OK");
  for (int i = 1; i <= 6; ++i) {
    SCOPED_TRACE(i);
    GameObject& prop = t.at("World/HouseThing" + std::to_string(i));
    const vec3 was = prop.position();
    for (int f = 0; f < 60 * 4; ++f) t.head_for(prop.position());
    EXPECT_NEAR(prop.position().y, 0.25f, 0.05f);
    EXPECT_LT(glm::distance(prop.position(), was), 4.0f);
    EXPECT_LT(t.at("Cat").position().y, 0.2f);
  }
}

}  // namespace
}  // namespace pq::test
