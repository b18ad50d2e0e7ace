/*
 * Here the test itself decides when a placement becomes ready, starts, finishes or fails, and
 * checks what the listeners hear. Calls change the network's state at once, but notifications wait
 * for the next frame, so a listening test acts, steps one frame and then reads heard. Each
 * callback of a recorder adds one line tagged with the listener's name, so a single vector
 * comparison checks order, content and count together.
 */
#include <gtest/gtest.h>

#include "platform/ads/ads.h"
#include "test_world.h"

namespace pq {
namespace {

struct VideoNetworkTest : ::testing::Test {
  test::TestWorld w;
  // Must stay below w: members are initialised in declaration order, and this one needs w.world.
  FakeVideoNetwork& net = install_fake_ads(*w.world).videos;
  std::vector<std::string> heard;

  // The callbacks outlive this call, so they copy who; they write to the fixture's heard through
  // this.
  VideoListener recorder(const std::string& who) {
    VideoListener l;
    l.on_ready = [this, who](const std::string& p) { heard.push_back(who + " ready " + p); };
    l.on_started = [this, who](const std::string& p) { heard.push_back(who + " started " + p); };
    l.on_finished = [this, who](const std::string& p, VideoResult r) {
      heard.push_back(who + " finished " + p + " " + name_of(r));
    };
    l.on_error = [this, who](const std::string& m) { heard.push_back(who + " error " + m); };
    return l;
  }
};

TEST_F(VideoNetworkTest, ReadinessNeedsInitialisationAndNoVideoPlaying) {
  net.set_ready("rewardedVideo", true);
  EXPECT_FALSE(net.is_ready("rewardedVideo"));
  net.initialize("game-1", false);
  EXPECT_EQ(net.game_id(), "game-1");
  EXPECT_FALSE(net.test_mode());
  // Readiness set before initialize() was kept, only held back until now.
  EXPECT_TRUE(net.is_ready("rewardedVideo"));
  EXPECT_FALSE(net.is_ready());  // the default placement was not set ready

  net.show("rewardedVideo");
  EXPECT_EQ(net.playing(), "rewardedVideo");
  EXPECT_FALSE(net.is_ready("rewardedVideo"));
  net.finish("rewardedVideo", VideoResult::finished);
  EXPECT_EQ(net.playing(), "");
  // Ready again without another set_ready(): showing a video does not use up the flag, it only
  // masks it while the video plays.
  EXPECT_TRUE(net.is_ready("rewardedVideo"));
}

TEST_F(VideoNetworkTest, EveryNotificationReachesListenersAtTheNextFrame) {
  struct Case {
    VideoResult result;
    const char* expect;
  };
  const Case cases[] = {{VideoResult::finished, "a finished rewardedVideo finished"},
                        {VideoResult::skipped, "a finished rewardedVideo skipped"},
                        {VideoResult::failed, "a finished rewardedVideo failed"}};
  net.add_listener(recorder("a"));
  net.initialize("game-1", false);
  // The cases share one network and listener, so each must finish its video before the next
  // show().
  for (const Case& c : cases) {
    heard.clear();
    // Without readiness, show() would queue an error instead of playing.
    net.report_ready("rewardedVideo");
    net.show("rewardedVideo");
    net.start("rewardedVideo");
    net.finish("rewardedVideo", c.result);
    EXPECT_TRUE(heard.empty());
    w.frames(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"a ready rewardedVideo", "a started rewardedVideo",
                                               c.expect}))
        << name_of(c.result);
  }
  heard.clear();
  net.fail("no fill");
  w.frames(1);
  EXPECT_EQ(heard, std::vector<std::string>{"a error no fill"});
}

TEST_F(VideoNetworkTest, ShowingWhatIsNotReadyShowsNothingAndReportsAnError) {
  net.add_listener(recorder("a"));
  net.initialize("game-1", false);
  net.show();
  EXPECT_EQ(net.playing(), "");
  w.frames(1);
  EXPECT_EQ(heard, std::vector<std::string>{"a error placement video is not ready"});
}

TEST_F(VideoNetworkTest, RemovedListenerHearsNothingAndTwoListenersBothHear) {
  net.add_listener(recorder("a"));
  VideoListenerId b = net.add_listener(recorder("b"));
  net.add_listener(recorder("c"));
  net.finish("video", VideoResult::finished);  // already on its way when b is removed
  net.remove_listener(b);
  // An id that was never handed out is ignored, so the count below is still two.
  net.remove_listener(12345);
  w.frames(1);
  EXPECT_EQ(heard,
            (std::vector<std::string>{"a finished video finished", "c finished video finished"}));
  EXPECT_EQ(net.listener_count(), 2u);
}

TEST_F(VideoNetworkTest, ListenerMayRemoveOthersWhileNotified) {
  // Declared before the first listener because its callback needs the id, which exists only once
  // the second is added. The order of adding matters as well: first must be notified before second
  // for the removal to come in time.
  VideoListenerId second = 0;
  VideoListener first;
  first.on_finished = [&](const std::string&, VideoResult) {
    heard.push_back("first");
    net.remove_listener(second);
  };
  net.add_listener(first);
  second = net.add_listener(recorder("second"));
  net.finish("video", VideoResult::skipped);
  w.frames(1);
  // Both listeners were registered when the video finished, yet one removed during delivery is no
  // longer called.
  EXPECT_EQ(heard, std::vector<std::string>{"first"});
}

}  // namespace
}  // namespace pq
