#pragma once
// WatchVideo: the offer of 500 coins for a rewarded video. It listens to the
// video network from its scene start on and never stops listening, so every
// start adds one more payment per finished video; a listener whose scene is
// gone still pays, and leaves the pop-ups alone.

#include <string>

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

  void watchvideo();
  void ShowRewardedVideo();
  void ifvideowatched();
  void ifvideonotwatched();
  void OffTarget(GameObject* Target);

  static void reflect(TypeBuilder<WatchVideo>& t);
};

}  // namespace pq
