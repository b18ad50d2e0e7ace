/*
 * Offers a video, pays coins when one finishes and switches the popups to match. start registers a
 * listener, watchvideo shows the placement if it is ready, and the result comes back later through
 * that listener, which picks the paying or the unpaid path. The balance is kept in the store; the
 * label only displays it.
 */
#include "game/ads/watch_video.h"

#include "game/core/keys.h"
#include "platform/ads/ads.h"
#include "platform/runtime/config_error.h"
#include "platform/runtime/world.h"
#include "platform/store/store.h"

namespace pq {

namespace {
constexpr int32_t kReward = 500;
}  // namespace

void WatchVideo::start() {
  // The network calls back at a later frame; the handle reads null if we
  // went meanwhile, and on_destroy withdraws the listener.
  Ref<WatchVideo> self(this);
  VideoListener listener;
  listener.on_finished = [self](const std::string&, VideoResult result) {
    WatchVideo* live = self.get();
    if (!live) return;
    // Every result other than finished takes the unpaid path.
    if (result == VideoResult::finished)
      live->ifvideowatched();
    else
      live->ifvideonotwatched();
  };
  // The id is kept so that on_destroy can withdraw this listener; 0 stands for none.
  listener_ = video_network(world()).add_listener(std::move(listener));
}

void WatchVideo::on_destroy() {
  if (listener_) video_network(world()).remove_listener(listener_);
  listener_ = 0;
}

void WatchVideo::watchvideo() {
  ShowRewardedVideo();
}

// A video that is not ready goes straight to the unpaid path, without waiting for the listener.
void WatchVideo::ShowRewardedVideo() {
  VideoNetwork& videos = video_network(world());
  if (videos.is_ready(myPlacementId))
    videos.show(myPlacementId);
  else
    ifvideonotwatched();
}

void WatchVideo::ifvideowatched() {
  Store& store = world().store();
  // With 200 coins stored, 700 is written back and shown.
  const int32_t balance = store.get_int(keys::TotalMoney) + kReward;
  store.set_int(keys::TotalMoney, balance);
  if (Label* label = CoinsText.get()) label->text = std::to_string(balance);
  // Coins are paid even without an offer popup, but the earned-coins popup opens only when there
  // is an offer to close.
  if (Image* offer = WatchVideoPopup.get()) {
    offer->object().set_active(false);
    set_active_or_log(*this, earncoinspopup, true, "earncoinspopup");
  }
}

void WatchVideo::ifvideonotwatched() {
  if (Image* offer = WatchVideoPopup.get()) offer->object().set_active(false);
  if (Image* sorry = NotAvailPopup.get()) sorry->object().set_active(true);
}

void WatchVideo::OffTarget(GameObject* Target) {
  set_active_or_log(*this, ObjectRef(Target), false, "Target");
}

void WatchVideo::reflect(TypeBuilder<WatchVideo>& t) {
  t.field("myPlacementId", &WatchVideo::myPlacementId)
      .field("CoinsText", &WatchVideo::CoinsText)
      .field("WatchVideoPopup", &WatchVideo::WatchVideoPopup)
      .field("earncoinspopup", &WatchVideo::earncoinspopup)
      .field("NotAvailPopup", &WatchVideo::NotAvailPopup);
  t.method("watchvideo", &WatchVideo::watchvideo)
      .method("ShowRewardedVideo", &WatchVideo::ShowRewardedVideo)
      .method("ifvideowatched", &WatchVideo::ifvideowatched)
      .method("ifvideonotwatched", &WatchVideo::ifvideonotwatched)
      .method("OffTarget", &WatchVideo::OffTarget);
}

}  // namespace pq
