#pragma once
// The world's ad networks and ad configuration. Components reach them here:
//
//   BannerNetwork& banners = banner_network(world());
//   AdBanner top = banners.create_banner(ad_config(world()).banner_unit_id,
//                                        BannerSize::standard, BannerPosition::top);
//
// Unless something else was installed first, the first use installs the
// house networks configured by content/config/ads.json.

#include "platform/ads/ad_config.h"
#include "platform/ads/banner_network.h"
#include "platform/ads/fake_ads.h"
#include "platform/ads/house_ads.h"
#include "platform/ads/video_network.h"

namespace pq {

// Read once per world from content/config/ads.json. A missing or bad file is
// logged once and gives empty identifiers and the default house settings.
const AdConfig& ad_config(World& world);
BannerNetwork& banner_network(World& world);
VideoNetwork& video_network(World& world);

// Installs test networks in place of any others, before the game uses them.
struct FakeAds {
  FakeBannerNetwork& banners;
  FakeVideoNetwork& videos;
};
FakeAds install_fake_ads(World& world);

// The networks' state for dumps; null members for networks not yet used.
Json dump_ads(const World& world);

}  // namespace pq
