/*
 * Adds both ad components to the type registry.
 */
#include "game/ads/register_ads.h"

#include "game/ads/ads_manager.h"
#include "game/ads/watch_video.h"

namespace pq {

void register_ads_types() {
  types().add<AdsManager>();
  types().add<WatchVideo>();
}

}  // namespace pq
