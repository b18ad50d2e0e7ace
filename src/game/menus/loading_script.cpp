/*
 * Drives a scene change from a single routine: banner up, a pause, an asynchronous load, then a
 * bar update per frame until the load is done. Hiding the banner is left to on_destroy, so it does
 * not depend on how far the routine got.
 */
#include "game/menus/loading_script.h"

#include "game/ads/ads_manager.h"
#include "platform/runtime/config_error.h"
#include "platform/runtime/scene_manager.h"
#include "platform/runtime/world.h"
#include "platform/ui/image.h"

namespace pq {

namespace {
constexpr float kWaitBeforeLoad = 2.0f;
// The last stretch of a load is activation, which reports no progress: show it full.
constexpr float kFullFrom = 0.9f;
}  // namespace

void LoadingScript::start() {
  start_routine(load());
}

void LoadingScript::on_destroy() {
  if (AdsManager* ads = ads_for(*this)) ads->HideRectangleBanner();
}

Routine LoadingScript::load() {
  if (AdsManager* ads = ads_for(*this)) ads->ShowRectangleBanner();
  co_await wait_seconds(kWaitBeforeLoad);
  async_ = world().scenes().load_async(sceneToLoad);
  for (;;) {
    // Tested before the bar is touched, so a load that is already done goes straight to removing
    // loadingObj.
    if (async_->done()) {
      if (GameObject* root = loadingObj.get())
        world().destroy(root);
      else
        log_missing(*this, "loadingObj");
      co_return;
    }
    Image* bar = loadingFiller ? loadingFiller->get_component<Image>() : nullptr;
    if (bar) {
      bar->set_fill_amount(async_->progress());
      // Progress 0.45 stays 0.45 on the bar, while 0.9 becomes 1.0.
      if (bar->fill_amount() >= kFullFrom) bar->set_fill_amount(1.0f);
    } else {
      log_config_error(*this, "loadingFiller has no Image");
    }
    co_await next_frame();
  }
}

void LoadingScript::reflect(TypeBuilder<LoadingScript>& t) {
  t.field("loadingObj", &LoadingScript::loadingObj)
      .field("loadingFiller", &LoadingScript::loadingFiller)
      .field("sceneToLoad", &LoadingScript::sceneToLoad);
}

}  // namespace pq
