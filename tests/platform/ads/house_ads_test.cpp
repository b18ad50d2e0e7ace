/*
 * These tests check when the house banner and video networks load, show and end ads, by moving a
 * TestWorld's simulated time forward. The first test takes its networks from the world's config;
 * the others build one from quick(), whose short delays fix the waits that follow. A typical test
 * requests a load, stops just short of a delay, checks that nothing has happened yet, then steps
 * past it and reads the network's state or what its callbacks recorded.
 */
#include <gtest/gtest.h>

#include "platform/ads/ads.h"
#include "test_world.h"

namespace pq {
namespace {

HouseAdSettings quick(float fill, VideoResult outcome = VideoResult::finished) {
  HouseAdSettings s;
  s.fill = fill;
  s.init_seconds = 0.1f;
  s.load_seconds = 0.5f;
  s.interstitial_seconds = 1.0f;
  s.video_seconds = 2.0f;
  s.video_outcome = outcome;
  return s;
}

struct HouseAdsTest : ::testing::Test {
  test::TestWorld w;
};

TEST_F(HouseAdsTest, FirstUseInstallsTheHouseNetworksFromContentConfig) {
  BannerNetwork& banners = banner_network(*w.world);
  EXPECT_NE(dynamic_cast<HouseBannerNetwork*>(&banners), nullptr);
  EXPECT_EQ(&banner_network(*w.world), &banners);
  EXPECT_EQ(ad_config(*w.world).banner_unit_id, "test-banner");
  VideoNetwork& videos = video_network(*w.world);
  EXPECT_EQ(videos.default_placement(), "video");
  bool done = false;
  banners.initialize([&] { done = true; });
  w.seconds(0.05);
  EXPECT_FALSE(done);
  w.seconds(0.1);  // the fixture's init_seconds is 0.1
  EXPECT_TRUE(done);
}

TEST_F(HouseAdsTest, FillDecidesWhetherALoadGetsAnAdAfterTheLoadDelay) {
  struct Case {
    float fill;
    int loaded_of_ten;
  };
  // Fill 1 and fill 0 are the two settings whose result does not depend on chance, so an exact
  // count can be expected.
  for (const Case c : {Case{1.0f, 10}, Case{0.0f, 0}}) {
    HouseBannerNetwork net(*w.world, quick(c.fill));
    std::vector<AdInterstitial> ads;
    for (int i = 0; i < 10; ++i) {
      ads.push_back(net.create_interstitial("unit"));
      net.load(ads.back(), AdRequest{});
    }
    w.seconds(0.4);
    for (auto ad : ads) EXPECT_FALSE(net.is_loaded(ad));
    w.seconds(0.2);
    int loaded = 0;
    for (auto ad : ads) {
      loaded += net.is_loaded(ad) ? 1 : 0;
      // Checked for unfilled ads too: a load that gets no ad must still end, not stay loading.
      EXPECT_FALSE(net.interstitial(ad)->loading);
    }
    EXPECT_EQ(loaded, c.loaded_of_ten) << "fill " << c.fill;
  }
}

TEST_F(HouseAdsTest, PartialFillIsSeededAndInBetween) {
  // Each call builds a new network, so the draws start again from the seed. Banners are counted by
  // being shown, which a filled load brings about without a show call.
  auto count_filled = [&](int32_t seed) {
    HouseAdSettings s = quick(0.5f);
    s.seed = seed;
    HouseBannerNetwork net(*w.world, s);
    std::vector<AdBanner> ads;
    for (int i = 0; i < 40; ++i) {
      ads.push_back(net.create_banner("unit", BannerSize::standard, BannerPosition::top));
      net.load(ads.back(), AdRequest{});
    }
    w.seconds(0.6);
    return static_cast<int>(net.shown_banners().size());
  };
  int first = count_filled(3);
  // About 20 of 40 loads should fill; the wide bounds only rule out a fill that is ignored or
  // all-or-nothing.
  EXPECT_GT(first, 5);
  EXPECT_LT(first, 35);
  EXPECT_EQ(count_filled(3), first);
}

TEST_F(HouseAdsTest, OpenInterstitialClosesItselfEvenWhenGameTimeIsStopped) {
  HouseBannerNetwork net(*w.world, quick(1.0f));
  AdInterstitial ad = net.create_interstitial("unit");
  int closed = 0;
  net.set_on_closed(ad, [&] { ++closed; });
  net.load(ad, AdRequest{});
  w.seconds(0.6);
  net.show(ad);
  w.world->time().set_time_scale(0.0f);
  // These 55 frames must fall short of the 1 s interstitial, and the 10 after them must pass its
  // end, so both counts depend on test::kFrame.
  for (int i = 0; i < 55; ++i) w.world->step(test::kFrame);
  EXPECT_EQ(net.open_interstitial(), ad);
  EXPECT_EQ(closed, 0);
  for (int i = 0; i < 10; ++i) w.world->step(test::kFrame);
  EXPECT_FALSE(net.open_interstitial());
  EXPECT_EQ(closed, 1);
}

TEST_F(HouseAdsTest, VideoEndsWithTheConfiguredOutcomeThenReloads) {
  for (VideoResult outcome : {VideoResult::finished, VideoResult::skipped, VideoResult::failed}) {
    HouseVideoNetwork net(*w.world, quick(1.0f, outcome), "video");
    std::vector<std::string> heard;
    VideoListener l;
    l.on_ready = [&](const std::string& p) { heard.push_back("ready " + p); };
    l.on_started = [&](const std::string& p) { heard.push_back("started " + p); };
    l.on_finished = [&](const std::string& p, VideoResult r) {
      heard.push_back(p + " " + name_of(r));
    };
    net.add_listener(l);
    EXPECT_FALSE(net.is_ready());
    net.initialize("game", false);
    w.seconds(0.7);  // init 0.1 + load 0.5, and a frame to deliver
    // One load serves more than the default placement: the ready event names "video", yet
    // "rewardedVideo" is ready as well. The later events name the placement that was shown.
    ASSERT_TRUE(net.is_ready("rewardedVideo")) << name_of(outcome);
    net.show("rewardedVideo");
    EXPECT_FALSE(net.is_ready());
    w.seconds(1.9);
    EXPECT_EQ(net.playing(), "rewardedVideo");
    w.seconds(0.2);
    EXPECT_EQ(net.playing(), "");
    EXPECT_EQ(heard, (std::vector<std::string>{"ready video", "started rewardedVideo",
                                               std::string("rewardedVideo ") + name_of(outcome)}));
    // The video ended at 2.0 s and the clock is now near 2.1 s, so this wait reaches about 0.7 s
    // after the end, past the 0.5 s reload, with no second initialize().
    w.seconds(0.6);
    EXPECT_TRUE(net.is_ready());
  }
}

TEST_F(HouseAdsTest, VideoEndedEarlyByThePlayerEndsOnce) {
  HouseVideoNetwork net(*w.world, quick(1.0f), "video");
  int finishes = 0;
  VideoResult last = VideoResult::finished;
  VideoListener l;
  l.on_finished = [&](const std::string&, VideoResult r) {
    ++finishes;
    last = r;
  };
  net.add_listener(l);
  net.initialize("game", false);
  w.seconds(0.7);
  net.show();
  w.seconds(0.5);
  net.end_video(VideoResult::skipped);
  // Runs well past the 2 s at which the video would have ended by itself; an end still pending
  // after end_video() would make finishes 2.
  w.seconds(3.0);
  EXPECT_EQ(finishes, 1);
  EXPECT_EQ(last, VideoResult::skipped);
}

}  // namespace
}  // namespace pq
