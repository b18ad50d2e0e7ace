#pragma once
// The publisher's identifiers the ad placements and store links need, taken
// from content/config/ads.json the first time a world asks for them.

#include <string>

namespace pq {

class World;

struct AdUnits {
  std::string GAME_BUNDLE;
  std::string VIDEO_GAME_ID;
  std::string BANNER_APP_ID;
  std::string BANNER_UNIT_ID;
  std::string RECTANGLE_UNIT_ID;
  std::string INTERSTITIAL_UNIT_ID;
  std::string REWARDED_UNIT_ID;
  // With '+' for spaces, as the store search link needs.
  std::string PUBLISHER_NAME;

  static AdUnits of(World& world);
};

}  // namespace pq
