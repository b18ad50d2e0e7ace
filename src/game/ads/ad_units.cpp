/*
 * Copies the world's ad configuration into an AdUnits by position, so this order must match the
 * struct's.
 */
#include "game/ads/ad_units.h"

#include "platform/ads/ads.h"

namespace pq {

AdUnits AdUnits::of(World& world) {
  const AdConfig& c = ad_config(world);
  return AdUnits{c.store_app_id,      c.video_game_id,        c.banner_app_id,    c.banner_unit_id,
                 c.rectangle_unit_id, c.interstitial_unit_id, c.rewarded_unit_id, c.publisher_name};
}

}  // namespace pq
