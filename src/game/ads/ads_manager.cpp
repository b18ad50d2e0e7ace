/*
 * Keeps one ad component alive across scenes and turns game events into show, hide and load calls
 * on a banner and a video network. awake claims the static instance and the AdRequests service,
 * start brings up both networks, and the banner network's callback then requests two banners and
 * an interstitial. Placements test those handles first, so an empty one is skipped. Closing an
 * interstitial leads to a request for the next, and on_destroy gives up the instance and the
 * service.
 */
#include "game/ads/ads_manager.h"

#include "game/ads/ad_units.h"
#include "platform/ads/ads.h"
#include "platform/os/os.h"
#include "platform/runtime/config_error.h"
#include "platform/runtime/world.h"

namespace pq {

namespace {
constexpr const char* kRateLink = "market://details?id=";
constexpr const char* kMoreGamesLink = "market://search?q=pub:";
}  // namespace

AdsManager* ads_for(const Component& caller) {
  AdsManager* ads = AdsManager::instance.get();
  if (!ads) log_config_error(caller, "no AdsManager has been made; the ad placement is skipped");
  return ads;
}

BannerNetwork& AdsManager::banners() const {
  return banner_network(world());
}
VideoNetwork& AdsManager::videos() const {
  return video_network(world());
}

// ---------------------------------------------------------------------------
// Hooks

void AdsManager::awake() {
  if (!instance) {
    instance = Ref<AdsManager>(this);
    world().set_service<AdRequests>(this);
  } else if (!is_instance()) {
    // A later scene's copy: the first one keeps serving.
    world().destroy(&object());
    // Returning here keeps the duplicate from being marked keep-alive below while it waits for
    // removal.
    return;
  }
  if (object().parent())
    log_config_error(*this, "sits on a child object, which cannot survive scene changes");
  object().set_keep_alive(true);
}

void AdsManager::start() {
  // The copy waiting for its removal must not start the networks again.
  if (!is_instance()) return;
  // The handle reads null once the component is gone, so a network that finishes starting late
  // requests nothing.
  Ref<AdsManager> self(this);
  BannerNetwork& network = banners();
  network.initialize([self, &network] {
    // The requests change this component's ad handles, so they are passed on to the main thread
    // instead of being made inside the network's callback.
    network.run_on_main_thread([self] {
      if (AdsManager* ads = self.get()) {
        ads->RequestBanner();
        ads->RequestSuccessBanner();
        ads->RequestInterstitial();
      }
    });
  });
  videos().initialize(AdUnits::of(world()).VIDEO_GAME_ID, false);
}

void AdsManager::on_destroy() {
  // A duplicate removed by awake also ends up here and must not clear the survivor's registration.
  if (!is_instance()) return;
  instance = nullptr;
  // Cleared only while it still points here, so a service set by someone else stays in place.
  if (world().find_service<AdRequests>() == this) world().set_service<AdRequests>(nullptr);
}

// ---------------------------------------------------------------------------
// Placements

bool AdsManager::show_interstitial() {
  // The handle is tested before the network is asked about it. A false result lets callers fall
  // back to a video or a new request.
  if (!interstitialAd || !banners().is_loaded(interstitialAd)) return false;
  banners().show(interstitialAd);
  return true;
}

bool AdsManager::show_video() {
  if (!videos().is_ready()) return false;
  videos().show();
  return true;
}

// With no interstitial loaded, an initialized network is asked for a new one, replacing whatever
// was still pending. After a successful show, the replacement waits until that ad is closed.
void AdsManager::GameStart() {
  // Before the network has started there is nothing to replace; its start
  // requests the first interstitial.
  if (!show_interstitial() && banners().initialized()) RequestInterstitial();
}

void AdsManager::Restart() {
  show_interstitial();
}

void AdsManager::Home() {
  show_interstitial();
}

// The video is only the fallback here; MenuExit tries the same two in the opposite order.
void AdsManager::Advertisement1() {
  if (!show_interstitial()) show_video();
}

void AdsManager::Advertisement3() {
  Advertisement1();
}

void AdsManager::MenuExit() {
  if (!show_video()) show_interstitial();
}

// Swaps the top banner for the rectangle, and HideRectangleBanner swaps them back. Each handle is
// tested separately, so either banner may be missing.
void AdsManager::ShowRectangleBanner() {
  if (bannerView) banners().hide(bannerView);
  if (SuccessBanner) banners().show(SuccessBanner);
}

void AdsManager::LoadingBanner() {
  ShowRectangleBanner();
}

void AdsManager::HideRectangleBanner() {
  if (SuccessBanner) banners().hide(SuccessBanner);
  if (bannerView) banners().show(bannerView);
}

void AdsManager::DestroBanner() {
  if (!bannerView) return;
  banners().destroy(bannerView);
  // Forget it, so a later show or hide of the top banner quietly does nothing.
  bannerView = {};
}

void AdsManager::StartOk() {}

void AdsManager::RateUs() {
  os(world()).open_link(kRateLink + AdUnits::of(world()).GAME_BUNDLE);
}

void AdsManager::MoreGames() {
  os(world()).open_link(kMoreGamesLink + AdUnits::of(world()).PUBLISHER_NAME);
}

// ---------------------------------------------------------------------------
// Requests

void AdsManager::RequestBanner() {
  // The old banner is destroyed before its handle is overwritten, because afterwards nothing here
  // could reach it.
  if (bannerView) banners().destroy(bannerView);
  bannerView = banners().create_banner(AdUnits::of(world()).BANNER_UNIT_ID, BannerSize::standard,
                                       BannerPosition::top);
  banners().load(bannerView, AdRequest{});
}

void AdsManager::RequestSuccessBanner() {
  if (SuccessBanner) banners().destroy(SuccessBanner);
  SuccessBanner = banners().create_banner(AdUnits::of(world()).RECTANGLE_UNIT_ID,
                                          BannerSize::medium_rectangle, BannerPosition::top_left);
  banners().load(SuccessBanner, AdRequest{});
  // The rectangle is loaded early but kept out of sight until ShowRectangleBanner asks for it.
  banners().hide(SuccessBanner);
}

void AdsManager::RequestInterstitial() {
  if (interstitialAd) banners().destroy(interstitialAd);
  interstitialAd = banners().create_interstitial(AdUnits::of(world()).INTERSTITIAL_UNIT_ID);
  Ref<AdsManager> self(this);
  // The callback is attached before loading starts, and holds a handle because the ad may close
  // after this component has gone.
  banners().set_on_closed(interstitialAd, [self] {
    if (AdsManager* ads = self.get()) ads->HandleOnAdClosed();
  });
  banners().load(interstitialAd, AdRequest{});
}

// The ad just shown is destroyed and another loaded, so a later placement can find one ready.
void AdsManager::HandleOnAdClosed() {
  RequestInterstitial();
}

// ---------------------------------------------------------------------------

void AdsManager::reflect(TypeBuilder<AdsManager>& t) {
  t.method("GameStart", &AdsManager::GameStart)
      .method("Restart", &AdsManager::Restart)
      .method("Home", &AdsManager::Home)
      .method("Advertisement1", &AdsManager::Advertisement1)
      .method("Advertisement3", &AdsManager::Advertisement3)
      .method("MenuExit", &AdsManager::MenuExit)
      .method("ShowRectangleBanner", &AdsManager::ShowRectangleBanner)
      .method("LoadingBanner", &AdsManager::LoadingBanner)
      .method("HideRectangleBanner", &AdsManager::HideRectangleBanner)
      .method("DestroBanner", &AdsManager::DestroBanner)
      .method("StartOk", &AdsManager::StartOk)
      .method("RateUs", &AdsManager::RateUs)
      .method("MoreGames", &AdsManager::MoreGames)
      .method("RequestBanner", &AdsManager::RequestBanner)
      .method("RequestSuccessBanner", &AdsManager::RequestSuccessBanner)
      .method("RequestInterstitial", &AdsManager::RequestInterstitial)
      .method("HandleOnAdClosed", &AdsManager::HandleOnAdClosed);
}

}  // namespace pq
