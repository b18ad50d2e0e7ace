/*
 * Works out where the house networks' ads sit, turns that into UI shapes and takes the pointer
 * presses that land on them. Drawing and hit testing both start from ad_layout, which is computed
 * afresh from the networks' current state, so both use the same rectangles and nothing is kept
 * between calls.
 */
#include "platform/ads/ad_overlay.h"

#include <algorithm>

#include "platform/ads/house_ads.h"
#include "platform/runtime/world.h"

namespace pq {

namespace {

// Ads are laid out in phone units: a 360 x 640 screen, scaled to fit.
float unit_of(vec2 screen) {
  // The smaller ratio keeps the whole layout on screen: 1080 x 2400 gives min(3, 3.75) = 3.
  return std::min(screen.x / 360.0f, screen.y / 640.0f);
}

// The cast gives null when no network is installed or when it is of another kind. Looking it up
// this way also avoids installing one, which banner_network would do.
HouseBannerNetwork* house_banners(World& world) {
  return dynamic_cast<HouseBannerNetwork*>(world.find_service<BannerNetwork>());
}
HouseVideoNetwork* house_videos(World& world) {
  return dynamic_cast<HouseVideoNetwork*>(world.find_service<VideoNetwork>());
}

}  // namespace

AdLayout ad_layout(World& world, vec2 screen) {
  AdLayout layout;
  float u = unit_of(screen);
  if (auto* banners = house_banners(world)) {
    for (AdBanner b : banners->shown_banners()) {
      const BannerState* s = banners->banner(b);
      vec2 size = s->size == BannerSize::standard ? vec2(320.0f, 50.0f) : vec2(300.0f, 250.0f);
      size *= u;
      // With the origin at the bottom left, both positions touch the top edge and differ only in
      // x. On 1080 x 1920 a standard banner is 960 x 150, so top puts it at x 60 to 1020 and y
      // 1770 to 1920.
      float left = s->position == BannerPosition::top ? (screen.x - size.x) * 0.5f : 0.0f;
      layout.banners.push_back({vec2(left, screen.y - size.y), vec2(left + size.x, screen.y)});
    }
    if (banners->open_interstitial()) layout.cover = ScreenRect{vec2(0.0f), screen};
  }
  if (auto* videos = house_videos(world); videos && !videos->playing().empty())
    layout.cover = ScreenRect{vec2(0.0f), screen};
  if (layout.cover) {
    float side = 44.0f * u, margin = 10.0f * u;
    layout.close = ScreenRect{screen - vec2(margin + side), screen - vec2(margin)};
  }
  return layout;
}

void append_ad_overlay(World& world, std::vector<UiShape>& out) {
  vec2 screen = ui_of(world).screen_size();
  AdLayout layout = ad_layout(world, screen);
  float u = unit_of(screen);
  for (const ScreenRect& r : layout.banners) {
    out.push_back({UiShape::Kind::Rect, r.min, r.max, 0.0f, {0.95f, 0.80f, 0.30f, 1.0f}, {}});
    out.push_back({UiShape::Kind::Text,
                   r.min,
                   r.max,
                   18.0f * u,
                   {0.15f, 0.10f, 0.05f, 1.0f},
                   "Paw Quest Games"});
  }
  if (!layout.cover) return;
  bool video = false;
  // If an interstitial is open as well, the video decides the captions, matching the order in
  // which presses close them.
  if (auto* videos = house_videos(world)) video = !videos->playing().empty();
  const ScreenRect& c = *layout.cover;
  out.push_back({UiShape::Kind::Rect, c.min, c.max, 0.0f, {0.08f, 0.10f, 0.16f, 0.96f}, {}});
  out.push_back({UiShape::Kind::Text,
                 c.min,
                 c.max,
                 30.0f * u,
                 {1.0f, 1.0f, 1.0f, 1.0f},
                 video ? "House video" : "Our other games"});
  // ad_layout sets close whenever it sets cover, so this needs no check after the early return
  // above.
  const ScreenRect& x = *layout.close;
  out.push_back({UiShape::Kind::Rect, x.min, x.max, 0.0f, {0.85f, 0.25f, 0.25f, 1.0f}, {}});
  out.push_back(
      {UiShape::Kind::Text, x.min, x.max, 24.0f * u, {1.0f, 1.0f, 1.0f, 1.0f}, video ? ">>" : "X"});
}

bool ad_overlay_pointer_down(World& world, vec2 screen_pos) {
  AdLayout layout = ad_layout(world, ui_of(world).screen_size());
  // The button lies inside the cover, so it must be tested first or the cover would swallow its
  // presses.
  if (layout.close && layout.close->contains(screen_pos)) {
    // A video covers an interstitial if both are up: the top one goes first.
    if (auto* videos = house_videos(world); videos && !videos->playing().empty())
      videos->end_video(VideoResult::skipped);
    else if (auto* banners = house_banners(world))
      banners->close_interstitial();
    return true;
  }
  if (layout.cover) return true;
  return std::any_of(layout.banners.begin(), layout.banners.end(),
                     [&](const ScreenRect& r) { return r.contains(screen_pos); });
}

}  // namespace pq
