#pragma once
// WatchVideo: the offer of 500 coins for a rewarded video. It listens to the
// video network from its start until it is destroyed, so one finished video
// (of whatever placement) pays exactly once while the offer's scene is live,
// and nothing once the scene is gone.

#include <string>

#include "platform/ads/video_network.h"
#include "platform/runtime/component.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"

namespace pq {

class WatchVideo : public Component {
  PQ_COMPONENT(WatchVideo)
 public:
  std::string myPlacementId = "rewardedVideo";
  Ref<Label> CoinsText;        // may be absent
  Ref<Image> WatchVideoPopup;  // may be absent
  Ref<Image> earncoinspopup;
  Ref<Image> NotAvailPopup;  // may be absent

  void start() override;
  void on_destroy() override;

  void watchvideo();
  void ShowRewardedVideo();
  void ifvideowatched();
  void ifvideonotwatched();
  void OffTarget(GameObject* Target);

  static void reflect(TypeBuilder<WatchVideo>& t);

 private:
  VideoListenerId listener_ = 0;
};

}  // namespace pq
