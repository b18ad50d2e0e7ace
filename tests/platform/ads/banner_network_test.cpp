/*
 * Pins down the rules of the banner network with a fake whose loads and start-up finish when the
 * test says so. Handlers are queued and run when a frame is stepped, never inside the call that
 * caused them, so the tests look at the state both before and after a frame. Ads are addressed by
 * handles that may outlive the ad, and operations on such a handle are ignored and logged.
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/ads/ads.h"
#include "test_world.h"

namespace pq {
namespace {

struct BannerNetworkTest : ::testing::Test {
  test::TestWorld w;
  // The fakes are installed in the world before net refers to one of them, so the order of these
  // members matters.
  FakeAds fake = install_fake_ads(*w.world);
  FakeBannerNetwork& net = fake.banners;
};

TEST_F(BannerNetworkTest, GameReachesTheInstalledNetworkThroughTheWorld) {
  EXPECT_EQ(&banner_network(*w.world), &net);
  EXPECT_EQ(&video_network(*w.world), &fake.videos);
}

TEST_F(BannerNetworkTest, InitialisationThenMainThreadRoutineEachWaitForAFrame) {
  // The game's start-up: the completion handler hands a routine to the
  // executor, which makes the ads at the next frame.
  std::vector<std::string> steps;
  net.initialize([&] {
    steps.push_back("complete");
    net.run_on_main_thread([&] { steps.push_back("routine"); });
  });
  w.frames(3);
  EXPECT_TRUE(steps.empty());  // nothing completes on its own

  // This call just queues the handler. The first frame runs it and it posts the routine, which
  // waits for the second frame instead of running in the same one; game code may rely on that gap.
  net.complete_initialization();
  EXPECT_TRUE(net.initialized());
  EXPECT_TRUE(steps.empty());  // never inside the call that reported it
  w.frames(1);
  EXPECT_EQ(steps, (std::vector<std::string>{"complete"}));
  w.frames(1);
  EXPECT_EQ(steps, (std::vector<std::string>{"complete", "routine"}));
}

TEST(MainThreadQueue, WhatAnotherThreadPostsRunsOnTheMainThreadAtTheEndOfAFrame) {
  MainThreadQueue queue;
  std::thread::id ran_on;
  std::thread sdk([&] { queue.post(0, [&] { ran_on = std::this_thread::get_id(); }); });
  // Joining first means the post has finished before ran_on is read. A default id there shows that
  // the posting thread did not run the task itself.
  sdk.join();
  EXPECT_EQ(ran_on, std::thread::id());
  queue.run_frame(1);
  EXPECT_EQ(ran_on, std::this_thread::get_id());
  EXPECT_TRUE(queue.empty());
}

TEST_F(BannerNetworkTest, BannerShowsOnlyOnceLoadedAndNotHidden) {
  AdBanner top = net.create_banner("unit-top", BannerSize::standard, BannerPosition::top);
  AdBanner rect =
      net.create_banner("unit-rect", BannerSize::medium_rectangle, BannerPosition::top_left);
  net.load(top, AdRequest{});
  net.load(rect, AdRequest{});
  // Hiding works while the load is still pending and is remembered, so the rectangle stays hidden
  // when its load finishes below.
  net.hide(rect);
  EXPECT_TRUE(net.shown_banners().empty());
  EXPECT_TRUE(net.banner(top)->loading);

  net.finish_load(top, true);
  net.finish_load(rect, true);
  // Both banners are loaded by now; the rectangle is left out because it was hidden.
  EXPECT_EQ(net.shown_banners(), std::vector<AdBanner>{top});

  // The two take turns.
  net.hide(top);
  net.show(rect);
  EXPECT_EQ(net.shown_banners(), std::vector<AdBanner>{rect});
  EXPECT_EQ(net.banner(rect)->size, BannerSize::medium_rectangle);
  EXPECT_EQ(net.banner(rect)->position, BannerPosition::top_left);
  EXPECT_EQ(net.banner(rect)->unit_id, "unit-rect");

  net.finish_load(top, false);  // a late report for a load already done changes nothing
  EXPECT_TRUE(net.banner(top)->loaded);
}

// Showing a loaded interstitial uses up its load, so is_loaded turns false while the ad is open.
// Closing it twice must still queue a single notification, and that one waits for the frame.
TEST_F(BannerNetworkTest, InterstitialClosedNotificationRunsOnceAtTheNextFrame) {
  AdInterstitial ad = net.create_interstitial("unit-int");
  int closed = 0;
  net.set_on_closed(ad, [&] { ++closed; });
  net.load(ad, AdRequest{});
  net.show(ad);  // not loaded yet: nothing opens
  EXPECT_FALSE(net.open_interstitial());

  net.finish_load(ad, true);
  EXPECT_TRUE(net.is_loaded(ad));
  net.show(ad);
  EXPECT_EQ(net.open_interstitial(), ad);
  EXPECT_FALSE(net.is_loaded(ad));  // used up

  net.close(ad);
  net.close(ad);  // already closed
  EXPECT_EQ(closed, 0);
  w.frames(1);
  EXPECT_EQ(closed, 1);
  w.frames(2);
  EXPECT_EQ(closed, 1);
}

TEST_F(BannerNetworkTest, DestroyedAdsIgnoreEveryOperationAndSayWhyOnce) {
  AdBanner top = net.create_banner("unit-top", BannerSize::standard, BannerPosition::top);
  AdInterstitial ad = net.create_interstitial("unit-int");
  int closed = 0;
  net.set_on_closed(ad, [&] { ++closed; });
  net.load(ad, AdRequest{});
  net.finish_load(ad, true);
  net.show(ad);
  // The interstitial is open at this point, so destroying it has to take it off the screen without
  // calling the closed handler.
  net.destroy(ad);  // the game's own close: no notification
  net.destroy(top);
  // Two passes repeat each refused operation, so that the count below can show the second one
  // adding no log line.
  for (int i = 0; i < 2; ++i) {
    net.show(top);
    net.hide(top);
    net.show(ad);
    net.load(top, AdRequest{});
  }
  net.finish_load(top, true);
  w.frames(1);
  EXPECT_EQ(closed, 0);
  EXPECT_EQ(net.banner(top), nullptr);
  EXPECT_FALSE(net.is_loaded(ad));
  EXPECT_TRUE(net.shown_banners().empty());
  EXPECT_FALSE(net.open_interstitial());
  // Whole lines are compared, so the refused show of the interstitial is not counted. The banner
  // is the first one made and has id 1.
  size_t show_lines = std::count_if(
      w.log.lines().begin(), w.log.lines().end(),
      [](const std::string& l) { return l == "ads: show of banner 1 ignored: destroyed"; });
  EXPECT_EQ(show_lines, 1u);
  // Id 99 was never handed out, and the log gives a different reason for it than for a destroyed
  // ad.
  net.hide(AdBanner{99});
  EXPECT_TRUE(w.log.contains("ads: hide of banner 99 ignored: never made"));
}

TEST_F(BannerNetworkTest, DumpShowsWhatTheClientWouldDraw) {
  AdBanner top = net.create_banner("unit-top", BannerSize::standard, BannerPosition::top);
  net.load(top, AdRequest{});
  net.finish_load(top, true);
  Json d = dump_ads(*w.world)["banner_network"];
  ASSERT_EQ(d["banners"].size(), 1u);
  EXPECT_EQ(d["banners"][0]["unit_id"], "unit-top");
  EXPECT_EQ(d["banners"][0]["size"], "standard");
  EXPECT_EQ(d["banners"][0]["position"], "top");
  EXPECT_EQ(d["banners"][0]["shown"], true);
  // The fake loads and shows banners without having been initialized, so the dump reports a shown
  // banner next to a false flag.
  EXPECT_EQ(d["initialized"], false);
}

}  // namespace
}  // namespace pq
