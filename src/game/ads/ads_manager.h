#pragma once
// AdsManager: the one place the game shows ads. It survives scene changes;
// menus and the loading scene reach it through `instance`, the gameplay scene
// through the world's AdRequests service, which it fills while it lives.
//
// The ad objects exist only once the banner network has started; a
// placement called before that finds none and shows nothing.

#include "game/core/handoff.h"
#include "platform/ads/ad_types.h"
#include "platform/runtime/component.h"

namespace pq {

class BannerNetwork;
class VideoNetwork;

class AdsManager : public Component, public AdRequests {
  PQ_COMPONENT(AdsManager)
 public:
  static inline Ref<AdsManager> instance;

  // The ads it owns (none until the banner network has started).
  AdBanner bannerView;
  AdBanner SuccessBanner;
  AdInterstitial interstitialAd;

  void awake() override;
  void start() override;
  void on_destroy() override;

  // --- placements ----------------------------------------------------------
  void GameStart();
  void Restart() override;
  void Home();
  void Advertisement1() override;
  void Advertisement3();
  void MenuExit();
  void ShowRectangleBanner() override;
  void LoadingBanner();
  void HideRectangleBanner() override;
  void DestroBanner();
  void StartOk();
  void RateUs();
  void MoreGames();

  // --- requests ------------------------------------------------------------
  void RequestBanner();
  void RequestSuccessBanner();
  void RequestInterstitial();
  void HandleOnAdClosed();

  static void reflect(TypeBuilder<AdsManager>& t);

 private:
  bool is_instance() const { return instance.get() == this; }
  BannerNetwork& banners() const;
  VideoNetwork& videos() const;
  // Shows the interstitial when one is loaded; false otherwise.
  bool show_interstitial();
  // Shows the default video placement when it is ready; false otherwise.
  bool show_video();
};

// The surviving ad placements, or null (logged once, naming `caller`) when
// no scene has made them yet.
AdsManager* ads_for(const Component& caller);

}  // namespace pq
