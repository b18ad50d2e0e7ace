/*
 * Plays out the rewarded-video offer in a menu world and reads back the stored TotalMoney and the
 * canvases on show. Offer sets the common start, 40 coins with the offer visible; a test then
 * calls watchvideo(), reports a video's end itself, or does both. Frames run between that call and
 * the checks, and one payment of 500 turns the 40 into 540.
 */
#include "game/ads/watch_video.h"

#include <gtest/gtest.h>

#include "game/core/keys.h"
#include "game/menus/menu_world.h"
#include "platform/store/store.h"

namespace pq {
namespace {

using test::MenuWorld;

struct Offer : MenuWorld {
  Offer() {
    store.set_int(keys::TotalMoney, 40);
    open("Inapp");
    at("Canvas/Offer").set_active(true);
  }
  WatchVideo& video() { return get<WatchVideo>("Shop"); }
  // Can stand alone: the end of a video is reported without watchvideo() having been called, and
  // two frames run before anything is read.
  void end_video(VideoResult result, const char* placement = "rewardedVideo") {
    ads.videos.finish(placement, result);
    frames(2);
  }
};

TEST(WatchVideoTest, AWatchedVideoPaysAndOthersOpenTheNotAvailablePopup) {
  struct Case {
    VideoResult result;
    int balance;
    bool earned, not_available;
  };
  for (const Case c :
       {Case{VideoResult::finished, 540, true, false}, Case{VideoResult::skipped, 40, false, true},
        Case{VideoResult::failed, 40, false, true}}) {
    // A fresh world for each result, so the balance starts from 40 again and no canvas stays open
    // from the case before.
    Offer w;
    w.ads.videos.set_ready("rewardedVideo", true);
    w.video().watchvideo();
    EXPECT_EQ(w.ads.videos.playing(), "rewardedVideo");
    w.end_video(c.result);
    EXPECT_EQ(w.store.get_int(keys::TotalMoney), c.balance) << name_of(c.result);
    EXPECT_FALSE(w.active("Canvas/Offer"));
    EXPECT_EQ(w.active("Canvas/Earned"), c.earned);
    EXPECT_EQ(w.active("Canvas/NotAvail"), c.not_available);
    if (c.earned) {
      EXPECT_EQ(w.text("Canvas/Coins"), "540");
    }
  }
}

TEST(WatchVideoTest, NoVideoReadyPaysNothingAndSaysSo) {
  Offer w;
  w.video().watchvideo();
  w.frames(2);
  EXPECT_EQ(w.store.get_int(keys::TotalMoney), 40);
  EXPECT_FALSE(w.active("Canvas/Offer"));
  EXPECT_TRUE(w.active("Canvas/NotAvail"));
}

// However often the offer's scene has started, one finished video (of any
// placement) pays once while the scene is live, and nothing after it is gone.
TEST(WatchVideoTest, OneVideoPaysOnceWhileTheOfferIsLive) {
  Offer w;
  w.world->scenes().load("Inapp");  // the offer's scene started a second time
  w.frames(2);
  // Had both starts of the scene left a listener behind, the 40 coins would become 1040 here, not
  // 540.
  w.end_video(VideoResult::finished, "video");  // the placements' default one
  EXPECT_EQ(w.store.get_int(keys::TotalMoney), 540);
  w.world->scenes().load("MainScene");  // and left
  w.frames(2);
  w.end_video(VideoResult::finished, "video");
  EXPECT_EQ(w.store.get_int(keys::TotalMoney), 540);
  // An unchanged balance alone would not show that the listener went away with its scene.
  EXPECT_EQ(w.ads.videos.listener_count(), 0u);
  EXPECT_TRUE(w.log.lines().empty()) << w.log.lines().front();
}

TEST(WatchVideoTest, WithoutLabelOrOfferTheCoinsAreStillPaid) {
  Offer w;
  w.video().CoinsText = nullptr;
  w.video().WatchVideoPopup = nullptr;
  w.end_video(VideoResult::finished);
  EXPECT_EQ(w.store.get_int(keys::TotalMoney), 540);
  EXPECT_TRUE(w.active("Canvas/Offer"));  // no pop-up changes
  EXPECT_FALSE(w.active("Canvas/Earned"));
}

}  // namespace
}  // namespace pq
