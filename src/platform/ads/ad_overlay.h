#pragma once
// How the client shows the house networks' ads: shown banners as panels at
// their position, an open interstitial or a playing video as a panel over
// the whole screen with a close (or skip) button. Shapes go into the UI draw
// list after the HUD, so ads draw on top. Networks that are not the house
// ones (test fakes, a phone SDK) draw themselves and are left alone here.

#include <optional>
#include <vector>

#include "platform/runtime/math.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_draw.h"

namespace pq {

class World;

struct AdLayout {
  std::vector<ScreenRect> banners;  // shown banners, in the order made
  std::optional<ScreenRect> cover;  // the open interstitial or playing video
  std::optional<ScreenRect> close;  // its close or skip button
};

// Where the house ads sit on a screen of `screen` pixels (origin bottom-left).
AdLayout ad_layout(World& world, vec2 screen);

// Appends the ads' panels for the UI's screen size.
void append_ad_overlay(World& world, std::vector<UiShape>& out);

// A pointer went down at `screen_pos`. On the close button it closes the
// interstitial (or skips the video). Returns true when an ad took the
// pointer: a full-screen ad takes every pointer, a banner those on it, so
// the game under it never sees them.
bool ad_overlay_pointer_down(World& world, vec2 screen_pos);

}  // namespace pq
