/*
 * Drives the ads manager inside a simulated menu world and checks what the fake banner and video
 * networks recorded. Each test opens MainMenu, and most then call start_ads, since the manager
 * holds no banner or interstitial before that. A requested ad can be shown only after finish_load
 * reports success, so the tests decide which ads are loaded before they call a placement. Results
 * are read from the networks' current state and from their history of text entries, which is
 * counted by prefix.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "game/menus/menu_world.h"
#include "platform/os/os.h"

namespace pq {
namespace {

using test::MenuWorld;

int count_prefix(const std::vector<std::string>& history, const std::string& prefix) {
  return static_cast<int>(std::count_if(history.begin(), history.end(), [&](const std::string& l) {
    // Searching backwards from position 0 can match only at the start, so this is a starts-with
    // test that doesn't scan the whole entry.
    return l.rfind(prefix, 0) == 0;
  }));
}

// Loads both ads the manager made, so placements can show them.
void load_all(MenuWorld& w) {
  // Reads the manager's current handles, so it must run after start_ads has made them.
  AdsManager& m = w.manager();
  w.ads.banners.finish_load(m.bannerView, true);
  w.ads.banners.finish_load(m.SuccessBanner, true);
  w.ads.banners.finish_load(m.interstitialAd, true);
}

TEST(AdsManagerTest, StartUpMakesTopBannerHiddenRectangleAndOneInterstitial) {
  MenuWorld w;
  w.open("MainMenu");
  EXPECT_TRUE(w.ads.videos.initialized());
  EXPECT_EQ(w.ads.videos.game_id(), "test-game");
  EXPECT_FALSE(w.ads.videos.test_mode());
  EXPECT_TRUE(w.ads.banners.banners().empty());  // nothing until the network is up

  w.start_ads();
  AdsManager& m = w.manager();
  const BannerState* top = w.ads.banners.banner(m.bannerView);
  const BannerState* rect = w.ads.banners.banner(m.SuccessBanner);
  ASSERT_TRUE(top && rect && w.ads.banners.interstitial(m.interstitialAd));
  EXPECT_EQ(top->unit_id, "test-banner");
  EXPECT_EQ(top->size, BannerSize::standard);
  EXPECT_EQ(top->position, BannerPosition::top);
  EXPECT_EQ(rect->unit_id, "test-rectangle");
  EXPECT_EQ(rect->size, BannerSize::medium_rectangle);
  EXPECT_EQ(rect->position, BannerPosition::top_left);
  EXPECT_EQ(w.ads.banners.interstitial(m.interstitialAd)->unit_id, "test-interstitial");
  EXPECT_TRUE(w.ads.banners.interstitial(m.interstitialAd)->loading);
  load_all(w);
  // Both banners have loaded by now, yet only the top one is on screen: loading alone must not
  // reveal the rectangle.
  EXPECT_EQ(w.ads.banners.shown_banners(), std::vector<AdBanner>{m.bannerView});
  // Two banners and one interstitial make three; a duplicate request would raise the count.
  EXPECT_EQ(count_prefix(w.ads.banners.history(), "create_"), 3);
}

TEST(AdsManagerTest, RectangleAndTopBannerTakeTurnsWhateverTheRepeats) {
  MenuWorld w;
  w.open("MainMenu");
  w.start_ads();
  load_all(w);
  AdsManager& m = w.manager();
  using Op = void (AdsManager::*)();
  // The operations run in order, and only the banner left showing after the last one is checked.
  struct Case {
    std::vector<Op> ops;
    bool rectangle_shown;
  };
  // The cases share one manager and carry their state over: the third starts with the rectangle
  // already shown by the second, and the last leaves it shown for the steps after the loop.
  for (const Case& c :
       {Case{{&AdsManager::ShowRectangleBanner}, true},
        Case{{&AdsManager::ShowRectangleBanner, &AdsManager::ShowRectangleBanner}, true},
        Case{{&AdsManager::ShowRectangleBanner, &AdsManager::HideRectangleBanner}, false},
        Case{{&AdsManager::HideRectangleBanner, &AdsManager::HideRectangleBanner}, false},
        Case{{&AdsManager::LoadingBanner}, true}}) {
    for (Op op : c.ops) (m.*op)();
    EXPECT_EQ(w.ads.banners.shown_banners(),
              std::vector<AdBanner>{c.rectangle_shown ? m.SuccessBanner : m.bannerView});
  }
  m.DestroBanner();
  EXPECT_EQ(w.ads.banners.banner(m.bannerView), nullptr);
  m.HideRectangleBanner();  // the top banner is gone: nothing to show, nothing logged
  EXPECT_TRUE(w.ads.banners.shown_banners().empty());
  // The streamed message is evaluated only when the check fails, so front() is never called on an
  // empty log.
  EXPECT_TRUE(w.log.lines().empty()) << w.log.lines().front();
}

TEST(AdsManagerTest, GameStartShowsALoadedInterstitialOrRequestsANewOne) {
  MenuWorld w;
  w.open("MainMenu");
  w.start_ads();
  AdsManager& m = w.manager();
  AdInterstitial first = m.interstitialAd;
  // The handle saved above must stop resolving, which shows that the pending request was dropped
  // and not kept beside the new one.
  m.GameStart();  // still loading: replaced by a new request
  EXPECT_EQ(w.ads.banners.interstitial(first), nullptr);
  EXPECT_NE(m.interstitialAd, first);
  EXPECT_EQ(w.ads.banners.open_interstitial(), AdInterstitial{});

  w.ads.banners.finish_load(m.interstitialAd, true);
  AdInterstitial second = m.interstitialAd;
  m.GameStart();
  EXPECT_EQ(w.ads.banners.open_interstitial(), second);
  // Counted just before closing, so the requests made by the earlier steps don't affect the check
  // for exactly one more.
  int before = count_prefix(w.ads.banners.history(), "create_interstitial");
  w.ads.banners.close(second);
  w.frames(2);
  EXPECT_EQ(count_prefix(w.ads.banners.history(), "create_interstitial"), before + 1);
  EXPECT_NE(m.interstitialAd, second);
}

TEST(AdsManagerTest, PlacementsPreferInterstitialOrVideoAsTheyShould) {
  using Op = void (AdsManager::*)();
  // The two loaded flags are the input and the two shows flags the expected outcome. With both ads
  // available, MenuExit picks the video while Advertisement1 picks the interstitial; Restart with
  // only a video shows nothing.
  struct Case {
    const char* name;
    Op op;
    bool interstitial_loaded, video_ready;
    bool shows_interstitial, shows_video;
  };
  const Case cases[] = {
      {"Advertisement1 both", &AdsManager::Advertisement1, true, true, true, false},
      {"Advertisement1 video only", &AdsManager::Advertisement1, false, true, false, true},
      {"Advertisement3 both", &AdsManager::Advertisement3, true, true, true, false},
      {"MenuExit both", &AdsManager::MenuExit, true, true, false, true},
      {"MenuExit interstitial only", &AdsManager::MenuExit, true, false, true, false},
      {"Restart video only", &AdsManager::Restart, false, true, false, false},
      {"Home", &AdsManager::Home, true, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh world for each case keeps an interstitial opened by one placement, or its history
    // entries, from counting in the next.
    MenuWorld w;
    w.open("MainMenu");
    w.start_ads();
    AdsManager& m = w.manager();
    // When this is skipped the interstitial still exists but stays loading, so the placement has
    // to pass it over.
    if (c.interstitial_loaded) w.ads.banners.finish_load(m.interstitialAd, true);
    w.ads.videos.set_ready("", c.video_ready);
    (m.*c.op)();
    EXPECT_EQ(bool(w.ads.banners.open_interstitial()), c.shows_interstitial);
    EXPECT_EQ(count_prefix(w.ads.videos.history(), "show"), c.shows_video ? 1 : 0);
  }
}

// start_ads is deliberately left out here, so GameStart finds no interstitial to replace, unlike
// when one is still loading.
TEST(AdsManagerTest, StoreLinksOpenEvenBeforeTheNetworksStart) {
  MenuWorld w;
  w.open("MainMenu");
  w.manager().RateUs();
  w.manager().MoreGames();
  w.manager().GameStart();  // nothing made yet: nothing to show, nothing requested
  EXPECT_EQ(os(*w.world).opened_links(),
            (std::vector<std::string>{"market://details?id=test.bundle",
                                      "market://search?q=pub:Test+Publisher"}));
  EXPECT_TRUE(w.ads.banners.banners().empty());
  EXPECT_TRUE(w.ads.banners.interstitials().empty());
}

TEST(AdsManagerTest, OneManagerSurvivesScenesAndServesTheGameplayRequests) {
  MenuWorld w;
  w.open("MainMenu");
  AdsManager* first = &w.manager();
  // The cast gives both sides the same interface pointer type, so the check is that the service
  // found is this very object.
  EXPECT_EQ(w.world->find_service<AdRequests>(), static_cast<AdRequests*>(first));
  w.start_ads();
  w.world->scenes().load("Loading");  // holds another AdsManager
  w.frames(3);
  EXPECT_EQ(&w.manager(), first);
  EXPECT_EQ(w.world->find_objects_of_type<AdsManager>().size(), 1u);
  // A second manager that had set itself up before going away would leave another initialize entry
  // and two more banner requests here.
  const auto& history = w.ads.banners.history();
  EXPECT_EQ(std::count(history.begin(), history.end(), "initialize"), 1);
  EXPECT_EQ(count_prefix(w.ads.banners.history(), "create_banner"), 2);
  EXPECT_TRUE(w.log.lines().empty()) << w.log.lines().front();
}

}  // namespace
}  // namespace pq
