/*
 * Follows the game from start-up through loading into play, and checks the music object that lives
 * across scenes. Tests open a fixture scene, advance time or frames and compare visibility, fill
 * amount and the current scene. The loading test starts the ads in an earlier scene, since the
 * banner must be ready when loading begins.
 */
#include <gtest/gtest.h>

#include "game/core/keys.h"
#include "game/menus/loading_script.h"
#include "game/menus/menu_world.h"
#include "game/menus/music_on.h"
#include "platform/runtime/scene_manager.h"
#include "platform/store/store.h"

namespace pq {
namespace {

using test::MenuWorld;

TEST(StartUpTest, MainCanvasShowsAfterTheWaitsThatApply) {
  struct Case {
    const char* scene;
    double shown_after;
  };
  for (const Case c : {Case{"Startup", 24.0}, Case{"StartupEnabled", 12.0}}) {
    SCOPED_TRACE(c.scene);
    MenuWorld w;
    w.world->time().set_time_scale(0.5f);  // start-up puts it back to 1
    w.open(c.scene);
    // For Startup the checks fall at about 23.9 and 24.1 seconds, for StartupEnabled at 11.9 and
    // 12.1.
    w.seconds(c.shown_after - 0.1);
    EXPECT_FALSE(w.active("Main"));
    EXPECT_TRUE(w.active("Splash"));
    // The key changes together with the canvas: 0 while the splash shows, 1 once it is gone.
    EXPECT_EQ(w.store.get_int(keys::loading), 0);
    w.seconds(0.2);
    EXPECT_TRUE(w.active("Main"));
    EXPECT_FALSE(w.active("Splash"));
    EXPECT_EQ(w.store.get_int(keys::loading), 1);
  }
}

TEST(LoadingTest, RectangleBannerCoversTheWholeLoadAndTheBarFillsBeforeDone) {
  MenuWorld w;
  w.open("Startup");  // the ads come up before the loading scene, as in the game
  w.start_ads();
  AdsManager& ads = w.manager();
  w.world->scenes().load("Loading");
  w.frames(2);  // the change, then the loading scene's start
  // Looks the banner up on each call, so it reports the visibility at that moment.
  auto rectangle_shown = [&] { return w.ads.banners.banner(ads.SuccessBanner)->visible; };
  EXPECT_TRUE(rectangle_shown());
  w.seconds(1.9);
  EXPECT_TRUE(rectangle_shown());
  // Nearly two seconds in, the bar is still empty.
  EXPECT_EQ(w.get<Image>("Screen/Bar").fill_amount(), 0.0f);
  auto& loader = w.get<LoadingScript>("Loader");
  // Step frame by frame until the load starts and reports 0.9: the bar is full.
  for (int i = 0; i < 20 && w.world->scenes().current() == "Loading"; ++i) {
    w.frames(1);
    // Null until the loader has begun its load, hence the test before progress() is read.
    const AsyncLoad* load = loader.async_load();
    if (load && load->progress() >= 0.9f && !load->done()) {
      w.frames(1);  // the poll after the report
      break;
    }
  }
  // If the load finished during the steps above, Screen and its bar went with the scene and must
  // not be looked up. Otherwise a reported 0.9 shows as a full 1.0.
  if (w.world->scenes().current() == "Loading") {
    EXPECT_EQ(w.get<Image>("Screen/Bar").fill_amount(), 1.0f);
    EXPECT_TRUE(rectangle_shown());
  }
  w.frames(3);
  EXPECT_EQ(w.world->scenes().current(), "MainScene");
  EXPECT_FALSE(rectangle_shown());
  EXPECT_TRUE(w.ads.banners.banner(ads.bannerView)->visible);
  EXPECT_TRUE(w.log.lines().empty()) << w.log.lines().front();
}

TEST(LoadingTest, ALoadThatNeverFinishesKeepsTheScreenPolling) {
  MenuWorld w;
  w.open("Loading");
  // Changed after the scene has started but before the load begins, so the loader asks for the
  // unknown name.
  w.get<LoadingScript>("Loader").sceneToLoad = "Nowhere";
  w.seconds(4.0);
  EXPECT_EQ(w.world->scenes().current(), "Loading");
  EXPECT_TRUE(w.active("Screen"));
  EXPECT_EQ(w.get<Image>("Screen/Bar").fill_amount(), 0.0f);
  EXPECT_TRUE(w.log.contains("Nowhere"));
}

TEST(MusicOnTest, OneMusicObjectSurvivesEveryScene) {
  MenuWorld w;
  w.open("MainMenu");
  GameObject* music = w.world->find("Music");
  ASSERT_NE(music, nullptr);
  // The route returns to MainMenu twice, and each time the scene brings its own Music, which has
  // to give way to the first.
  for (const char* scene : {"MainScene", "MainMenu", "Startup", "MainMenu"}) {
    w.world->scenes().load(scene);
    w.frames(2);
    // The comparison demands one tagged object and that it is the original.
    EXPECT_EQ(w.world->find_all_with_tag("music"), std::vector<GameObject*>{music}) << scene;
  }
  EXPECT_EQ(MusicOn::instance->object().path(), "Music");
  EXPECT_TRUE(w.log.lines().empty()) << w.log.lines().front();
}

}  // namespace
}  // namespace pq
