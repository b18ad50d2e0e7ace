#pragma once
// The banner-and-interstitial network as the game sees it. This class keeps
// the ads' state and hands every notification to the main thread; a backend
// (the house network, the test fake, later a phone SDK) decides when
// initialisation and loads complete and when an interstitial closes.
//
// Every operation is for the main thread. An operation on a handle that was
// never made or was destroyed does nothing and is logged once.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/ads/ad_types.h"
#include "platform/ads/main_thread_queue.h"
#include "platform/runtime/world.h"

namespace pq {

struct BannerState {
  std::string unit_id;
  BannerSize size = BannerSize::standard;
  BannerPosition position = BannerPosition::top;
  bool loading = false;
  bool loaded = false;
  bool visible = true;  // a banner shows once loaded unless hidden

  // On screen now: what the client draws.
  bool shown() const { return loaded && visible; }
  static void reflect(TypeBuilder<BannerState>& t);
};

struct InterstitialState {
  std::string unit_id;
  bool loading = false;
  bool loaded = false;
  bool open = false;  // covering the screen

  static void reflect(TypeBuilder<InterstitialState>& t);
};

class BannerNetwork : public FrameService {
 public:
  explicit BannerNetwork(World& world);
  ~BannerNetwork() override;
  BannerNetwork(const BannerNetwork&) = delete;
  BannerNetwork& operator=(const BannerNetwork&) = delete;

  // --- the game's operations ---------------------------------------------------
  // Starts the network; `on_complete` runs on the main thread once it is up.
  void initialize(std::function<void()> on_complete);
  // Runs `routine` on the main thread during the next frame.
  void run_on_main_thread(std::function<void()> routine);

  AdBanner create_banner(const std::string& unit_id, BannerSize size, BannerPosition position);
  void load(AdBanner banner, const AdRequest& request);
  void show(AdBanner banner);
  void hide(AdBanner banner);
  void destroy(AdBanner banner);

  AdInterstitial create_interstitial(const std::string& unit_id);
  // `on_closed` runs on the main thread after the player closes it; replaces an earlier handler.
  void set_on_closed(AdInterstitial interstitial, std::function<void()> on_closed);
  void load(AdInterstitial interstitial, const AdRequest& request);
  bool is_loaded(AdInterstitial interstitial) const;
  // Opens a loaded interstitial (which uses it up); does nothing when none is loaded.
  void show(AdInterstitial interstitial);
  void destroy(AdInterstitial interstitial);

  // --- state, for the client and tests ----------------------------------------
  bool initialized() const { return initialized_; }
  // Null for a handle never made or destroyed.
  const BannerState* banner(AdBanner banner) const;
  const InterstitialState* interstitial(AdInterstitial interstitial) const;
  // Live ads in the order they were made.
  std::vector<AdBanner> banners() const;
  std::vector<AdInterstitial> interstitials() const;
  std::vector<AdBanner> shown_banners() const;
  AdInterstitial open_interstitial() const;
  // Every operation and notification, one line each ("create_banner 1 unit standard top").
  const std::vector<std::string>& history() const { return history_; }
  Json dump() const;

  void before_end_of_frame() override;

 protected:
  // --- backend -----------------------------------------------------------------
  virtual void on_initialize() = 0;
  virtual void on_load(AdBanner banner) = 0;
  virtual void on_load(AdInterstitial interstitial) = 0;
  virtual void on_open(AdInterstitial /*interstitial*/) {}
  // Once a frame, with the network's clock (unscaled seconds).
  virtual void on_frame(double /*now*/) {}

  // What a backend reports; each hands its notification to the main thread.
  void complete_initialization();
  void finish_load(AdBanner banner, bool filled);
  void finish_load(AdInterstitial interstitial, bool filled);
  void close(AdInterstitial interstitial);

  double now() const { return now_; }
  World& world() const { return world_; }
  void record(std::string line) { history_.push_back(std::move(line)); }

 private:
  void post(std::function<void()> fn) { queue_.post(world_.time().frame(), std::move(fn)); }
  BannerState* live(AdBanner banner, const char* op);
  InterstitialState* live(AdInterstitial interstitial, const char* op);
  void log_dead(const char* kind, uint32_t id, const char* op) const;

  World& world_;
  MainThreadQueue queue_;
  double now_ = 0.0;
  bool initialized_ = false;
  std::vector<std::function<void()>> on_initialized_;
  uint32_t next_id_ = 1;  // shared by both kinds; destroyed ads are erased
  std::map<uint32_t, BannerState> banners_;
  std::map<uint32_t, InterstitialState> interstitials_;
  std::map<uint32_t, std::function<void()>> on_closed_;
  std::vector<std::string> history_;
};

}  // namespace pq
