#pragma once

namespace pq {

// Registers AdsManager and WatchVideo.
void register_ads_types();

}  // namespace pq
