#pragma once
// Test networks: nothing happens on its own. The test completes
// initialisation, finishes loads, closes interstitials, sets readiness and
// ends videos by hand; every notification still reaches the game only at the
// next frame, on the main thread, as from a real network.

#include <map>
#include <string>

#include "platform/ads/banner_network.h"
#include "platform/ads/video_network.h"

namespace pq {

class FakeBannerNetwork : public BannerNetwork {
 public:
  explicit FakeBannerNetwork(World& world) : BannerNetwork(world) {}

  using BannerNetwork::close;
  using BannerNetwork::complete_initialization;
  using BannerNetwork::finish_load;

 protected:
  void on_initialize() override {}
  void on_load(AdBanner) override {}
  void on_load(AdInterstitial) override {}
};

class FakeVideoNetwork : public VideoNetwork {
 public:
  explicit FakeVideoNetwork(World& world, std::string default_placement = "video")
      : VideoNetwork(world, std::move(default_placement)) {}

  // Readiness stays as set; showing does not use it up.
  void set_ready(std::string_view placement, bool ready) {
    ready_[placement_or_default(placement)] = ready;
  }
  // Sets the placement ready and tells the listeners.
  void report_ready(std::string_view placement) {
    set_ready(placement, true);
    notify_ready(placement_or_default(placement));
  }
  void start(std::string_view placement) { notify_started(placement_or_default(placement)); }
  void finish(std::string_view placement, VideoResult result) {
    notify_finished(placement_or_default(placement), result);
  }
  void fail(const std::string& message) { notify_error(message); }

 protected:
  bool ready(const std::string& placement) const override {
    auto it = ready_.find(placement);
    return it != ready_.end() && it->second;
  }
  void on_show(const std::string&) override {}

 private:
  std::map<std::string, bool, std::less<>> ready_;
};

}  // namespace pq
