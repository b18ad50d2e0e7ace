#pragma once
// The simulated in-game network: house ads for our own games, with fill,
// load time and video outcome from the house settings of ads.json. Headless
// it is state only (which banners show, whether an interstitial or a video
// covers the screen); the client will draw it from that state. Its clock is
// unscaled frame time, so a paused game does not hold up an ad.

#include <functional>
#include <vector>

#include "platform/ads/ad_config.h"
#include "platform/ads/banner_network.h"
#include "platform/ads/video_network.h"
#include "platform/runtime/random.h"

namespace pq {

// Callbacks due at a time of a network's clock.
class AdTimers {
 public:
  void after(double now, double seconds, std::function<void()> fn);
  void run_due(double now);

 private:
  struct Timer {
    double due;
    std::function<void()> fn;
  };
  std::vector<Timer> timers_;
};

class HouseBannerNetwork : public BannerNetwork {
 public:
  HouseBannerNetwork(World& world, const HouseAdSettings& settings);

  // The player closed the open interstitial (the client's close button).
  void close_interstitial();

 protected:
  void on_initialize() override;
  void on_load(AdBanner banner) override;
  void on_load(AdInterstitial interstitial) override;
  void on_open(AdInterstitial interstitial) override;
  void on_frame(double now) override;

 private:
  bool draw_fill();

  HouseAdSettings settings_;
  Random fill_random_;
  AdTimers timers_;
};

class HouseVideoNetwork : public VideoNetwork {
 public:
  HouseVideoNetwork(World& world, const HouseAdSettings& settings, std::string default_placement);

  // The player left the video early (skipped) or it broke (failed), ending it now.
  void end_video(VideoResult result);

 protected:
  void on_initialize() override;
  bool ready(const std::string& placement) const override;
  void on_show(const std::string& placement) override;
  void on_frame(double now) override;

 private:
  // One house video serves every placement.
  void load();

  HouseAdSettings settings_;
  Random fill_random_;
  AdTimers timers_;
  bool loaded_ = false;
  uint32_t shows_ = 0;  // tells a video's own end from one ended early
};

}  // namespace pq
