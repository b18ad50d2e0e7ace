/*
 * Simulates both ad networks with timers: the backend hooks schedule callbacks on the network's
 * clock, and on_frame runs those that are due. A load draws its fill when its timer fires and
 * reports the result to the base class, which queues the notification for the game. The video side
 * keeps a single loaded flag for all placements and starts the next load itself after a video ends
 * or a fill fails.
 */
#include "platform/ads/house_ads.h"

namespace pq {

namespace {
// Works in whole thousandths: a fill of 0.25 gives a threshold of 250, and the draw must fall
// below it.
bool fill_draw(Random& random, float fill) {
  return random.range(0, 1000) < static_cast<int>(fill * 1000.0f);
}
}  // namespace

void AdTimers::after(double now, double seconds, std::function<void()> fn) {
  timers_.push_back({now + seconds, std::move(fn)});
}

void AdTimers::run_due(double now) {
  // Take the due ones out first: they may add timers.
  std::vector<Timer> due;
  for (size_t i = 0; i < timers_.size();) {
    // The clock is a sum of frame times, so rounding can leave it a hair short; the tolerance
    // keeps that from costing another frame.
    if (timers_[i].due <= now + 1e-9) {
      due.push_back(std::move(timers_[i]));
      // The next timer slides into slot i, so i stays put. Erasing in place keeps callbacks in the
      // order they were added, not sorted by due time.
      timers_.erase(timers_.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
  // A timer added by one of these callbacks waits for the next run_due, even with a delay of zero.
  for (auto& t : due) t.fn();
}

// ---------------------------------------------------------------------------

HouseBannerNetwork::HouseBannerNetwork(World& world, const HouseAdSettings& settings)
    : BannerNetwork(world),
      settings_(settings),
      fill_random_(static_cast<uint64_t>(settings.seed)) {}

bool HouseBannerNetwork::draw_fill() {
  return fill_draw(fill_random_, settings_.fill);
}

void HouseBannerNetwork::on_initialize() {
  timers_.after(now(), settings_.init_seconds, [this] { complete_initialization(); });
}

void HouseBannerNetwork::on_load(AdBanner banner) {
  timers_.after(now(), settings_.load_seconds,
                [this, banner] { finish_load(banner, draw_fill()); });
}

void HouseBannerNetwork::on_load(AdInterstitial interstitial) {
  timers_.after(now(), settings_.load_seconds,
                [this, interstitial] { finish_load(interstitial, draw_fill()); });
}

void HouseBannerNetwork::on_open(AdInterstitial interstitial) {
  timers_.after(now(), settings_.interstitial_seconds,
                [this, interstitial] { close(interstitial); });
}

void HouseBannerNetwork::close_interstitial() {
  if (AdInterstitial open = open_interstitial()) close(open);
}

void HouseBannerNetwork::on_frame(double now) {
  timers_.run_due(now);
}

// ---------------------------------------------------------------------------

HouseVideoNetwork::HouseVideoNetwork(World& world, const HouseAdSettings& settings,
                                     std::string default_placement)
    : VideoNetwork(world, std::move(default_placement)),
      settings_(settings),
      fill_random_(static_cast<uint64_t>(settings.seed) + 1) {}

void HouseVideoNetwork::on_initialize() {
  timers_.after(now(), settings_.init_seconds, [this] { load(); });
}

void HouseVideoNetwork::load() {
  timers_.after(now(), settings_.load_seconds, [this] {
    if (fill_draw(fill_random_, settings_.fill)) {
      loaded_ = true;
      notify_ready(default_placement());
    } else {
      notify_error("no fill");
      // This only adds another timer, so retries are spaced load_seconds apart and do not recurse.
      load();  // house ads keep trying
    }
  });
}

bool HouseVideoNetwork::ready(const std::string&) const {
  return loaded_;
}

void HouseVideoNetwork::on_show(const std::string& placement) {
  loaded_ = false;
  // Each show takes a new number. If this one is 1 and end_video raises shows_ to 2, the timer
  // still waiting with 1 gives up. The placement alone would not do, as the same one may be
  // playing again by then.
  uint32_t show = ++shows_;
  notify_started(placement);
  timers_.after(now(), settings_.video_seconds, [this, placement, show] {
    if (show != shows_ || playing() != placement) return;  // ended early
    notify_finished(placement, settings_.video_outcome);
    load();
  });
}

void HouseVideoNetwork::end_video(VideoResult result) {
  if (playing().empty()) return;
  ++shows_;
  std::string placement = playing();  // a copy: finishing clears it
  notify_finished(placement, result);
  load();
}

void HouseVideoNetwork::on_frame(double now) {
  timers_.run_due(now);
}

}  // namespace pq
