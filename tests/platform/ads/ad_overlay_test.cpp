/*
 * Checks where the overlay places the ads of the house networks and which touches it keeps from
 * the game. The tests load and show ads through the networks, ask ad_layout for the resulting
 * rectangles and send taps through ad_overlay_pointer_down, whose result says whether the overlay
 * took the touch. Loading takes simulated time, so seconds must pass between a load and a look at
 * the layout.
 */
#include "platform/ads/ad_overlay.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/ads/ads.h"
#include "test_world.h"

namespace pq {
namespace {

// Compares whole lines, so a history entry that merely contains the text does not count.
bool has(const std::vector<std::string>& history, const std::string& line) {
  return std::find(history.begin(), history.end(), line) != history.end();
}

// A 720 x 1280 phone screen: two pixels per ad unit.
struct AdOverlayTest : ::testing::Test {
  // The references below are bound from this world, so it has to stay the first member.
  test::TestWorld w;
  BannerNetwork& banners = banner_network(*w.world);
  VideoNetwork& videos = video_network(*w.world);

  void SetUp() override {
    ui_of(*w.world).set_screen_size({720, 1280});
    banners.initialize([] {});
    videos.initialize("test-game", false);
    // Gives both networks time to finish their start-up before a test body runs.
    w.seconds(0.2);
  }
  AdLayout layout() { return ad_layout(*w.world, {720, 1280}); }
  bool tap(vec2 p) { return ad_overlay_pointer_down(*w.world, p); }
};

TEST_F(AdOverlayTest, ShownBannersSitAtTheTopAndTakeTheirTouches) {
  AdBanner top = banners.create_banner("unit", BannerSize::standard, BannerPosition::top);
  AdBanner corner =
      banners.create_banner("unit", BannerSize::medium_rectangle, BannerPosition::top_left);
  banners.load(top, AdRequest{});
  banners.load(corner, AdRequest{});
  EXPECT_TRUE(layout().banners.empty());  // not loaded yet
  w.seconds(0.3);
  AdLayout l = layout();
  ASSERT_EQ(l.banners.size(), 2u);
  // Coordinates grow upwards from the bottom. The standard banner is 640 x 100 pixels, or 320 x 50
  // units: centred it starts at (720 - 640) / 2 = 40, and hanging from the top it starts at 1280 -
  // 100 = 1180. The rectangle is 250 units high, so it starts at 1280 - 500 = 780.
  EXPECT_EQ(l.banners[0].min, vec2(40, 1180));
  EXPECT_EQ(l.banners[0].max, vec2(680, 1280));
  EXPECT_EQ(l.banners[1].min, vec2(0, 780));
  EXPECT_FALSE(l.cover);
  EXPECT_TRUE(tap({360, 1250}));
  EXPECT_FALSE(tap({360, 600}));  // the game's
  banners.hide(top);
  EXPECT_EQ(layout().banners.size(), 1u);
}

TEST_F(AdOverlayTest, AnOpenInterstitialTakesEveryTouchUntilItsCloseButton) {
  AdInterstitial ad = banners.create_interstitial("unit");
  banners.load(ad, AdRequest{});
  w.seconds(0.3);
  banners.show(ad);
  ASSERT_TRUE(layout().cover);
  // With banners alone this same point belongs to the game; under an open interstitial it is
  // taken, yet the ad stays open.
  EXPECT_TRUE(tap({360, 600}));
  EXPECT_TRUE(banners.open_interstitial());
  ASSERT_TRUE(layout().close);
  EXPECT_TRUE(tap(layout().close->center()));
  EXPECT_FALSE(banners.open_interstitial());
  EXPECT_FALSE(layout().cover);
  w.frames(2);
  EXPECT_TRUE(has(banners.history(), "interstitial_closed " + std::to_string(ad.id)));
}

TEST_F(AdOverlayTest, TheCloseButtonSkipsAPlayingVideo) {
  // No load is requested here: after start-up a video becomes ready by itself once some time has
  // passed.
  w.seconds(0.3);
  ASSERT_TRUE(videos.is_ready());
  videos.show();
  ASSERT_TRUE(layout().close);
  EXPECT_TRUE(tap(layout().close->center()));
  EXPECT_TRUE(videos.playing().empty());
  w.frames(2);
  EXPECT_TRUE(has(videos.history(), "finished video skipped"));
}

// Uses a plain test because the fixture above starts the house networks, while here the fakes have
// to be installed in their place.
TEST(AdOverlayFakeTest, NetworksOtherThanTheHouseOnesAreNotDrawn) {
  test::TestWorld w;
  FakeAds fake = install_fake_ads(*w.world);
  fake.banners.initialize([] {});
  AdBanner b = fake.banners.create_banner("unit", BannerSize::standard, BannerPosition::top);
  fake.banners.load(b, AdRequest{});
  fake.banners.finish_load(b, true);
  w.frames(2);
  // Proves that the fake has a banner on show, so the empty layout below cannot come from there
  // being nothing to draw.
  ASSERT_FALSE(fake.banners.shown_banners().empty());
  EXPECT_TRUE(ad_layout(*w.world, {720, 1280}).banners.empty());
}

}  // namespace
}  // namespace pq
