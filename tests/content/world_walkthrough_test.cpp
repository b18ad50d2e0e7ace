#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/core/keys.h"
#include "game/creatures/patrol.h"
#include "game/creatures/player_find.h"
#include "platform/physics/character_controller.h"
#include "game/quest/quest_game.h"
#include "game/scene/game_manager.h"
#include "platform/anim/animator.h"
#include "platform/nav/nav_agent.h"
#include "platform/nav/nav_mesh.h"
#include "platform/nav/nav_world.h"
#include "platform/ui/image.h"
#include "platform/ui/rect.h"
#include "platform/ui/ui.h"
#include "platform/ui/world_canvas.h"
#include "touch_play.h"

namespace pq::test {
namespace {

// The shipped gameplay scene from a stored story position, its first quest
// box closed with a tap.
TouchPlay::Keys story_at(int32_t quest, int32_t played) {
  TouchPlay::Keys keys = {{keys::totalplayedquests, played}};
  if (quest > 0) keys.push_back({keys::curr_quest, quest});
  if (quest >= 10) keys.push_back({keys::mate_unlock, 1});  // stored when quest 10 began
  return keys;
}

struct Walk : TouchPlay {
  explicit Walk(int32_t quest = 0, int32_t played = 0) : TouchPlay("MainScene", story_at(quest, played)) {
    frames(1);
    seconds(2.0);
    tap("Canvas/Popups/Info/OK");
  }
  QuestGame& quest() { return *at("Hub").get_component<QuestGame>(); }
  GameManager& gm() { return *at("Hub").get_component<GameManager>(); }
  std::string cat_state() { return at("Cat/Model").get_component<Animator>()->state; }
};

const std::vector<vec3> kToHouseFront = {{8, 0, -1}, {14, 0, 5}, {14, 0, 7.2f}};
const std::vector<vec3> kToPicnic = {{8, 0, -1}, {22, 0, 4}, {26, 0, 10}};

TEST(WorldWalkthroughTest, TheLookSpotIsOpenSkyAndTheStickWalks) {
  Walk w;
  EXPECT_EQ(w.ui().hit_test(w.look_spot), &w.at("Canvas/Controls/Look"));
  w.walk({{0, 0, -3}});
  EXPECT_LT(glm::distance(w.at("Cat").position(), vec3(0, 0.1f, -3)), 0.6f);
}

// The guard walks its round on the nav mesh; walking into the volume ahead of
// it fails the level: the failure sound at once, the guard stopped for good,
// the failure box 3 s later, whose Skip opens the skip box over it.
TEST(WorldWalkthroughTest, TheGuardWalksItsRoundAndCatchingTheCatFailsTheLevel) {
  Walk w;
  GameObject& guard = w.at("Guard");
  // Its round lies on the nav mesh: each point is reached from the one before.
  const NavMesh* mesh = NavWorld::of(*w.world).mesh();
  ASSERT_NE(mesh, nullptr);
  for (int i = 0; i < 4; ++i) {
    vec3 from = w.at("World/GuardPoint" + std::to_string(i + 1)).position();
    vec3 to = w.at("World/GuardPoint" + std::to_string((i + 1) % 4 + 1)).position();
    std::vector<vec3> corners;
    ASSERT_TRUE(mesh->find_path(from, to, corners)) << "patrol point " << i + 1;
    vec3 end = corners.back() - to;
    end.y = 0.0f;
    EXPECT_LT(glm::length(end), 0.5f) << "patrol point " << (i + 1) % 4 + 1 << " is off the mesh";
  }
  // It walks: one leg of the round takes about 3 s.
  const vec3 start = guard.position();
  w.seconds(4.0);
  EXPECT_GT(glm::distance(guard.position(), start), 5.0f);
  EXPECT_NE(guard.get_component<Patrol>()->destPoint, 1);  // past the first point

  // Its map marker shows from afar (5 to 55 units), as do the foxes'.
  auto marker_shown = [&](const std::string& who) {
    return w.at(who + "/Marker/Image").get_component<Image>()->enabled();
  };
  EXPECT_TRUE(marker_shown("Guard"));
  EXPECT_TRUE(marker_shown("Fox1"));
  // ... drawn as a red square above the guard in the 3D view.
  auto marker_sprite = [&]() -> const SceneSprite* {
    static std::vector<SceneSprite> sprites;
    sprites.clear();
    append_world_canvas_sprites(*w.world, sprites);
    for (const SceneSprite& sp : sprites)
      if (glm::distance(sp.center, guard.position() + vec3(0, 2.2f, 0)) < 0.01f) return &sp;
    return nullptr;
  };
  ASSERT_NE(marker_sprite(), nullptr);
  EXPECT_GT(marker_sprite()->size.x, 0.4f);
  w.walk({{8, 0, -1}, {22, 0, 4}, {33, 0, 16}});
  EXPECT_EQ(w.sounds_of("fail", "Hub"), 0u);  // beside the round, not seen
  int frames_left = 60 * 15;
  while (w.sounds_of("fail", "Hub") == 0 && --frames_left > 0)
    w.steer(guard.position() + guard.forward() * 2.6f);
  w.let_go();
  ASSERT_EQ(w.sounds_of("fail", "Hub"), 1u) << "the guard never saw the cat";
  EXPECT_FALSE(w.gm().TimeBool);
  EXPECT_FALSE(guard.get_component<Patrol>()->enabled());
  EXPECT_FALSE(guard.get_component<NavAgent>()->enabled());
  EXPECT_FALSE(w.at("Guard/Model").get_component<Animator>()->get_bool("throw"));
  EXPECT_FALSE(marker_shown("Guard"));  // too close for a marker
  const vec3 caught_at = guard.position();
  w.seconds(3.1);
  EXPECT_EQ(guard.position(), caught_at);
  ASSERT_TRUE(w.shows("Canvas/Popups/Failed"));

  w.tap("Canvas/Popups/Failed/Skip");
  EXPECT_TRUE(w.shows("Canvas/Popups/Skip"));
  EXPECT_FALSE(w.shows("Canvas/Popups/Failed"));
  w.tap("Canvas/Popups/Skip/Back");
  EXPECT_TRUE(w.shows("Canvas/Popups/Failed"));
  EXPECT_FALSE(w.shows("Canvas/Popups/Skip"));
}

// Eating spots: the bowl empties 3 s after the press, the joystick is back
// after 4; the last bowl plays the success sound and goes 1 s later.
TEST(WorldWalkthroughTest, TheEatingChainAtThePicnic) {
  Walk w;
  w.walk(kToPicnic);
  ASSERT_TRUE(w.shows("Canvas/Controls/Action"));
  EXPECT_FALSE(w.shows("World/Picnic2"));
  w.tap("Canvas/Controls/Action");
  EXPECT_EQ(w.sounds_of("eat", "Cat"), 1u);
  EXPECT_EQ(w.cat_state(), "cat_eat");
  EXPECT_FALSE(w.shows("Canvas/Controls/Action"));
  EXPECT_FALSE(w.shows("Canvas/Controls/Joystick"));
  EXPECT_TRUE(w.shows("World/Picnic2"));  // the next spot shows at once
  EXPECT_TRUE(w.shows("World/Bowl1Full"));
  w.seconds(3.0);
  EXPECT_FALSE(w.shows("World/Bowl1Full"));
  EXPECT_TRUE(w.shows("World/Bowl1Empty"));
  EXPECT_FALSE(w.shows("Canvas/Controls/Joystick"));
  w.seconds(1.0);
  EXPECT_TRUE(w.shows("Canvas/Controls/Joystick"));

  w.walk({{28, 0, 14}});
  w.tap("Canvas/Controls/Action");
  EXPECT_EQ(w.sounds_of("eat", "Cat"), 2u);
  EXPECT_EQ(w.sounds_of("success", "Hub"), 1u);
  w.seconds(1.1);
  EXPECT_EQ(w.world->find("World/Picnic2"), nullptr);
  EXPECT_EQ(w.quest().LevelID, 0);  // a picnic is no quest meal
}

// Drinking spots light the blue bar over the cat for 3 s and count a drink
// for the drinking quest; the water goes 0.6 s after the press, even at the
// last spot, which then plays the success sound and goes.
TEST(WorldWalkthroughTest, TheDrinkingChainAtTheBirdbathCountsForTheDrinkingQuest) {
  Walk w(2);
  ASSERT_EQ(w.quest().LevelID, 2);
  w.walk({{2, 0, 11}, {-8, 0, 14}, {-12, 0, 18}, {-18, 0, 22}});
  w.tap("Canvas/Controls/Action");
  EXPECT_EQ(w.sounds_of("drink", "Cat"), 1u);
  EXPECT_EQ(w.cat_state(), "cat_drink");
  EXPECT_TRUE(w.shows("Cat/Canvas"));
  EXPECT_EQ(w.at("Cat/Canvas/Panel/Bar").get_component<Image>()->color, vec4(0, 0, 1, 1));
  EXPECT_EQ(w.quest().LevelID, 3);  // the drink finished the quest
  EXPECT_TRUE(w.shows("World/Trough"));
  w.seconds(0.6);
  EXPECT_FALSE(w.shows("World/BirdbathWater"));
  EXPECT_TRUE(w.shows("World/BirdbathDry"));
  w.seconds(2.5);
  EXPECT_FALSE(w.shows("Cat/Canvas"));
  w.tap("Canvas/Popups/Info/OK");  // the next quest's box

  w.walk({{-22, 0, 26}});
  const size_t success = w.sounds_of("success", "Hub");
  w.tap("Canvas/Controls/Action");
  EXPECT_EQ(w.sounds_of("success", "Hub"), success + 1);
  w.seconds(0.7);
  EXPECT_FALSE(w.shows("World/TroughWater"));
  EXPECT_TRUE(w.shows("World/TroughDry"));
  w.seconds(0.5);
  EXPECT_EQ(w.world->find("World/Trough"), nullptr);
  EXPECT_EQ(w.quest().LevelID, 3);  // out of the drinking quest nothing counts
}

// Plain spots open their flowers at once; one in the middle of the chain
// sounds twice, the last once with the success sound.
TEST(WorldWalkthroughTest, ThePlainChainAlongTheFlowerBeds) {
  Walk w;
  const std::vector<vec3> beds = {{-2, 0, -27}, {4, 0, -29}, {10, 0, -27}};
  w.walk({{-2, 0, -10}, {-2, 0, -20}});
  for (int i = 1; i <= 3; ++i) {
    SCOPED_TRACE(i);
    const std::string bed = "World/Flowers" + std::to_string(i);
    ASSERT_TRUE(w.shows(bed));
    w.walk({beds[i - 1]});
    const size_t sniffs = w.sounds_of("sniff", "Cat");
    w.tap("Canvas/Controls/Action");
    EXPECT_FALSE(w.shows("World/Bud" + std::to_string(i)));
    EXPECT_TRUE(w.shows("World/Bloom" + std::to_string(i)));
    EXPECT_EQ(w.cat_state(), "cat_sniff");
    EXPECT_EQ(w.sounds_of("sniff", "Cat"), sniffs + (i < 3 ? 2 : 1));
    EXPECT_EQ(w.sounds_of("success", "Hub"), i < 3 ? 0u : 1u);
    w.seconds(2.1);  // the joystick comes back
    EXPECT_TRUE(w.shows("Canvas/Controls/Joystick"));
  }
  EXPECT_EQ(w.world->find("World/Flowers3"), nullptr);
}

// A fox hunts the cat; bitten to death it leaves remains, and the scene
// manager's action button lets the cat eat them there.
TEST(WorldWalkthroughTest, AFoxsRemainsAreEatenThroughTheActionButton) {
  Walk w;
  ObjectRef fox(w.world->find("Fox1"));
  ASSERT_TRUE(fox);
  w.walk({{0, 0, -10}, {-20, 0, -24}, {-27, 0, -26}});
  for (int i = 0; i < 40 && fox; ++i) {
    if (glm::distance(fox->position(), w.at("Cat").position()) > 2.2f) {
      w.seconds(0.25);  // it comes to the cat
      continue;
    }
    w.face(fox->position());
    w.tap("Canvas/Controls/Bite");
    w.seconds(1.0);
  }
  ASSERT_FALSE(fox) << "the fox was not killed";
  GameObject* remains = w.gm().EnemyDeathBody.get();
  ASSERT_NE(remains, nullptr);
  EXPECT_EQ(remains->name(), "FoxBody");
  w.walk({remains->position()}, 0.3f);
  ASSERT_TRUE(w.shows("Canvas/Controls/Action"));
  w.tap("Canvas/Controls/Action");
  EXPECT_TRUE(w.shows("Cat/MealSparks"));
  EXPECT_TRUE(w.shows("Cat/Purr"));
  EXPECT_FALSE(remains->active_self());
  EXPECT_FALSE(w.shows("Canvas/Controls/Action"));
  EXPECT_EQ(w.cat_state(), "cat_eat");
  w.frames(1);
  EXPECT_EQ(remains->find_child("Meal"), nullptr);  // the zone went with the meal
}

// With the family out, a fox that hunts the cat turns on the mate or a kitten
// that comes close.
TEST(WorldWalkthroughTest, AFoxTurnsOnTheFamilyOnceItHasJoined) {
  Walk w(12, 40);
  for (const char* who : {"Mate", "Kid1", "Kid2", "Kid3"}) ASSERT_TRUE(w.shows(who)) << who;
  ObjectRef fox(w.world->find("Fox1"));
  auto* hunter = fox->get_component<PlayerFind>();
  w.walk({{0, 0, -10}, {-20, 0, -24}, {-27, 0, -26}});
  bool turned = false;
  for (int f = 0; f < 60 * 10 && fox && !turned; ++f) {
    w.frames(1);
    turned = hunter->Player && hunter->Player->compare_tag("Ally");
  }
  EXPECT_TRUE(turned) << "the fox never went for the family";
}

// On the rocky hill the mice and geese stand on the slopes, not in them; a
// mouse runs from the cat and a goose backs off until it is cornered.
TEST(WorldWalkthroughTest, PreyOnTheRocksFleesTheCat) {
  Walk w;
  for (const char* path : {"Mouse1", "Mouse2", "Mouse3", "Goose1", "Goose2"}) {
    auto* cc = w.at(path).get_component<CharacterController>();
    EXPECT_TRUE(cc->grounded) << path;
    EXPECT_GT(w.at(path).position().y, 0.3f) << path << " is not on the rocks";
  }
  const vec3 mouse_was = w.at("Mouse1").position(), goose_was = w.at("Goose2").position();
  w.walk({{-6, 0, 8}, {-20, 0, 18}, {-28, 0, 18}, {-33, 0, 21}});
  w.seconds(1.0);
  const vec3 cat = w.at("Cat").position();
  EXPECT_GT(glm::distance(w.at("Mouse1").position(), mouse_was), 1.0f);
  EXPECT_GT(glm::distance(w.at("Mouse1").position(), cat), glm::distance(mouse_was, cat));
  EXPECT_GT(glm::distance(w.at("Goose2").position(), goose_was), 1.0f);
  EXPECT_GT(glm::distance(w.at("Goose2").position(), cat), 2.0f);
}

// The house's zones switch its objects when the cat arrives: the front opens
// the door and lights the porch lamp, the back lights the window.
TEST(WorldWalkthroughTest, TheHouseSwitchesItsDoorAndLightsWhenTheCatArrives) {
  Walk w;
  EXPECT_TRUE(w.shows("World/DoorClosed"));
  EXPECT_FALSE(w.shows("World/PorchLight"));
  w.walk(kToHouseFront);
  EXPECT_TRUE(w.shows("World/DoorOpen"));
  EXPECT_TRUE(w.shows("World/PorchLight"));
  EXPECT_FALSE(w.shows("World/DoorClosed"));
  EXPECT_FALSE(w.shows("World/PorchLamp"));
  EXPECT_FALSE(w.shows("World/WindowLit"));
  w.walk({{14, 0, 6}, {21, 0, 6}, {21, 0, 17}, {14, 0, 16.6f}});
  EXPECT_TRUE(w.shows("World/WindowLit"));
  EXPECT_FALSE(w.shows("World/WindowDark"));

  // The special attack's claws show with their swish a moment after the swipe.
  w.tap("Canvas/Controls/Special");
  w.seconds(1.25);
  EXPECT_EQ(w.sounds_of("swipe", "ClawBite"), 0u);
  w.seconds(0.2);
  EXPECT_EQ(w.sounds_of("swipe", "ClawBite"), 1u);
}

// The menu's settings panel slides in from below the first time it opens.
TEST(WorldWalkthroughTest, TheMenusSettingsPanelSlidesIn) {
  TouchPlay w("MainMenu");
  w.frames(2);
  w.tap_if_shown("Canvas/Main/Settings");
  auto* panel = w.at("Canvas/SettingsPanel").get_component<Rect>();
  ASSERT_TRUE(panel->object().active_in_hierarchy());
  EXPECT_LT(panel->anchored_position.y, -600.0f);  // still below the screen
  w.seconds(0.4);
  EXPECT_EQ(panel->anchored_position, vec2(0.0f));
}

}  // namespace
}  // namespace pq::test
