// The story played unattended, as a player plays it: the view is turned with
// the look drag ("Mouse X"), the cat pushed forward on the stick, and every
// button (the quest box's OK, eat, drink, pick up, deliver, bite) is a tap
// through the UI's hit testing. It plays the story from its start in one scene,
// as far as it gets today: quests 0 to 5. With the wolves (quest 6) it gets
// stuck turning at the first wolf and the pack kills the cat; at the house
// quest (9) the boxes slide off with the cat on top (docs/game/scene.md). The
// later quests are played from their stored start by
// StoryTest.EveryLaterQuestCanBeFinishedInTheScene.
//
// PQ_BOT_TRACE=1 prints where it is every five seconds.

#include <gtest/gtest.h>

#include <cmath>

#include "game/core/keys.h"
#include "game/player/rpg_camera.h"
#include "platform/ui/label.h"
#include "platform/ui/ui.h"
#include "sim/timeline.h"
#include "test_world.h"

namespace pq {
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

struct Bot : test::TestWorld {
  Bot() : TestWorld(PQ_CONTENT_DIR) {
    ui_of(*world).set_screen_size({405, 720});
    world->input_poll = [this](Input&) { player.poll(*world, double(frame + 1) / 60.0); };
    EXPECT_TRUE(world->scenes().load_now("MainScene"));
  }
  bool shows(const std::string& path) {
    GameObject* o = world->find(path);
    return o && o->active_in_hierarchy();
  }
  void tap(const std::string& path) {
    TimelineEvent e;
    e.time = double(frame) / 60.0;
    e.op = TimelineEvent::Op::Tap;
    e.name = path;
    player.push(e);
  }
  // One frame of play towards `target`: turn the view to face it, walk when facing.
  // Returns the distance left on the ground.
  float steer(const GameObject& target, float stop) {
    GameObject* cat = world->find("Cat");
    auto* cam = world->find("Camera")->get_component<RPGCamera>();
    vec3 d = target.position() - cat->position();
    float dist = std::sqrt(d.x * d.x + d.z * d.z);
    float want = glm::degrees(std::atan2(d.x, d.z));
    float error = std::remainder(want - cam->x, 360.0f);
    Input& in = world->input();
    in.set_axis("Mouse X", std::clamp(error / (cam->xSpeed * RPGCamera::kDragStep), -1.0f, 1.0f));
    float forward = dist > stop && std::abs(error) < 25.0f ? std::min(1.0f, dist) : 0.0f;
    // Held up by a wall for a second: step sideways round it for a while.
    if (frame % 60 == 0) {
      if (forward > 0.5f && glm::distance(cat->position(), last_spot) < 0.5f) detour = 60;
      last_spot = cat->position();
    }
    if (detour > 0) {
      --detour;
      in.set_axis("Horizontal", 1.0f);
      in.set_axis("Vertical", 0.3f);
      facing = false;
      return dist;
    }
    in.set_axis("Horizontal", 0.0f);
    in.set_axis("Vertical", forward);
    facing = std::abs(error) < 12.0f;
    return dist;
  }
  void step() {
    world->step(test::kFrame);
    ++frame;
  }
  int32_t quest() { return store.get_int(keys::curr_quest); }
  int32_t played() { return store.get_int(keys::totalplayedquests); }

  // Plays story quest `id` until the played count goes up; false when it takes too long.
  bool play(const Quest& q) {
    int32_t start = played();
    GameObject* reached = nullptr;
    double last_tap = -1.0;
    for (int f = 0; f < 60 * 90; ++f) {
      double now = double(frame) / 60.0;
      if (shows("Canvas/Popups/Info/OK") && now - last_tap > 0.3) {
        tap("Canvas/Popups/Info/OK");
        last_tap = now;
      }
      // The first thing still there; on a walk the nearest but the one just
      // reached (footballs stay, coins jump to a new spot).
      GameObject* cat = world->find("Cat");
      if (!cat) return false;  // killed
      GameObject* target = nullptr;
      float best = 1e9f;
      for (const std::string& t : q.things) {
        GameObject* o = world->find(t);
        if (!o || !o->active_in_hierarchy() || o == reached) continue;
        float d = glm::distance(o->position(), cat->position());
        if (q.act != Act::walk) {
          target = o;
          break;
        }
        if (d < best) best = d, target = o;
      }
      if (q.act == Act::gift && shows("Cat/Gift")) target = world->find("World/GiftZone");
      if (target) {
        float stop = q.act == Act::kill ? 0.9f : 0.2f;
        float dist = steer(*target, stop);
        if (q.act == Act::walk && dist < 0.5f) reached = target;
        const char* button = q.button;
        if (q.act == Act::gift) button = shows("Cat/Gift") ? "Canvas/Controls/GiftDrop" : "Canvas/Controls/GiftPick";
        if (button && shows(button) && now - last_tap > 0.3) {
          tap(button);
          last_tap = now;
        }
        if (q.act == Act::kill && dist < 1.6f && facing && shows("Canvas/Controls/Bite") && now - last_tap > 0.35) {
          tap("Canvas/Controls/Bite");
          last_tap = now;
        }
      }
      if (std::getenv("PQ_BOT_TRACE") && f % 300 == 0 && target)
        std::printf("  %.0f s %s at %.1f %.1f, cat %.1f %.1f, facing %d\n", now, target->path().c_str(), target->position().x,
                    target->position().z, cat->position().x, cat->position().z, facing);
      step();
      if (played() > start) return true;
    }
    return false;
  }

  TimelinePlayer player{{}};
  uint64_t frame = 0;
  bool facing = false;
  int detour = 0;  // frames left of stepping round a wall
  vec3 last_spot{0.0f};
};

constexpr int32_t kBotReaches = 6;  // quests 0 to 5

TEST(StoryWalkTest, TheBotPlaysTheStoryByTouchUpToTheWolves) {
  Bot b;
  for (int32_t id = 0; id < kBotReaches; ++id) {
    ASSERT_EQ(b.quest(), id);
    ASSERT_TRUE(b.play(kStory[id])) << "quest " << id << " not finished within 90 s (or the cat died), at " << b.frame / 60 << " s";
    std::printf("quest %d done at %.1f s\n", id, b.frame / 60.0);
  }
  EXPECT_EQ(b.quest(), kBotReaches);
  EXPECT_EQ(b.played(), kBotReaches);
  // What the player sees next: the wolves' quest box, its goal mirrored in the task panel.
  for (int i = 0; i < 150 && !b.shows("Canvas/Popups/Info"); ++i) b.step();
  ASSERT_TRUE(b.shows("Canvas/Popups/Info"));
  b.tap("Canvas/Popups/Info/OK");
  for (int i = 0; i < 3; ++i) b.step();
  GameObject* goal = b.world->find("Canvas/Quest/TaskPanel/Goal");
  EXPECT_EQ(goal->get_component<Label>()->text, "Kill two wolfs.");
}

}  // namespace
}  // namespace pq
