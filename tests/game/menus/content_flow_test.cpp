/*
 * Plays the shipped content through its own buttons, from start-up to the main scene and through
 * the shop and level list. `Game` finds a button by path, presses it as a user would and lets the
 * scene change settle; tests then read the current scene and the store. Each step relies on the
 * scene the previous press opened, so the presses cannot be reordered.
 */
#include <gtest/gtest.h>

#include "game/core/keys.h"
#include "platform/render/light.h"
#include "platform/runtime/scene_manager.h"
#include "platform/store/store.h"
#include "platform/ui/button.h"
#include "platform/ui/dropdown.h"
#include "test_world.h"

namespace pq {
namespace {

// The shipped scenes, driven through their own buttons, as a player would.
struct Game : test::TestWorld {
  Game() : TestWorld(PQ_CONTENT_DIR) {}
  // A failed ASSERT leaves only this helper: the calling test goes on with the button unpressed.
  void press(const std::string& path) {
    GameObject* o = world->find(path);
    ASSERT_NE(o, nullptr) << path;
    Button* b = o->get_component<Button>();
    ASSERT_TRUE(b && b->can_press()) << path;
    b->press();
    // One frame carries out a requested scene change, the next runs the new scene's start.
    frames(2);
  }
  const std::string& scene() { return world->scenes().current(); }
};

TEST(ContentFlowTest, StartUpMenuLoadingAndPlayHandOverTheGraphicsOption) {
  Game g;
  ASSERT_TRUE(g.world->scenes().load_now("Startup"));
  // 11.9 and then 12.1 seconds bracket the moment the canvas replaces the splash.
  g.seconds(11.9);
  EXPECT_FALSE(g.world->find("Canvas")->active_self());
  g.seconds(0.2);
  EXPECT_TRUE(g.world->find("Canvas")->active_self());
  EXPECT_FALSE(g.world->find("Splash")->active_self());

  g.world->find("Canvas/SettingsPanel/Box/Graphics")->get_component<Dropdown>()->set_selected(2);
  // The pointer is kept to show later that this very object, and no second one, came through both
  // scene changes.
  GameObject* music = g.world->find_with_tag("music");
  g.press("Canvas/Main/Play");
  EXPECT_EQ(g.scene(), "Loading");
  EXPECT_EQ(g.store.get_int(keys::ddvalue), 2);
  g.seconds(2.5);
  EXPECT_EQ(g.scene(), "MainScene");
  EXPECT_EQ(g.world->find("Sun")->get_component<Light>()->shadows, ShadowMode::Hard);
  EXPECT_EQ(g.world->find_all_with_tag("music"), std::vector<GameObject*>{music});
}

TEST(ContentFlowTest, ShopAndLevelListButtonsReachTheirScenes) {
  Game g;
  // Enough for one purchase: 2500 - 2000 leaves the 500 checked below.
  g.store.set_int(keys::TotalMoney, 2500);
  ASSERT_TRUE(g.world->scenes().load_now("MainMenu"));
  g.frames(2);
  g.press("Canvas/Main/Cats");
  EXPECT_EQ(g.scene(), "Inapp");
  g.press("Canvas/Next");  // the shop opens on cat 0, as the model wears it
  g.press("Canvas/Unlock");  // cat 1 costs 2000
  EXPECT_EQ(g.store.get_int(keys::TotalMoney), 500);
  g.press("Canvas/Choose");
  EXPECT_EQ(g.store.get_int(keys::SelectedObject0), 1);
  EXPECT_EQ(g.scene(), "MainMenu");

  ASSERT_TRUE(g.world->scenes().load_now("LevelSelector"));
  g.frames(1);
  g.press("Canvas/Levels/Level3");
  EXPECT_EQ(g.store.get_int(keys::Level), 3);
  EXPECT_EQ(g.scene(), "Loading");
  ASSERT_TRUE(g.world->scenes().load_now("LevelSelector"));
  g.frames(1);
  g.press("Canvas/Reset");  // asks first
  EXPECT_EQ(g.scene(), "LevelSelector");
  EXPECT_EQ(g.store.get_int(keys::TotalMoney), 500);
  g.press("Canvas/ConfirmStartOver/Box/Yes");
  EXPECT_EQ(g.scene(), "LevelSlector");
  EXPECT_EQ(g.store.get_int(keys::TotalMoney), 0);
  // Lines with this text are let through; each other line is reported as its own failure.
  for (const auto& line : g.log.lines())
    if (line.find("no main menu has run") == std::string::npos) ADD_FAILURE() << line;
}

}  // namespace
}  // namespace pq
