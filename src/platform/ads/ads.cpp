/*
 * Gives a world its ad configuration and its two networks, creating each on first use and
 * returning the registered one afterwards. The house networks are built from the configuration, so
 * asking for a network can also trigger reading ads.json.
 */
#include "platform/ads/ads.h"

#include "platform/runtime/content.h"

namespace pq {

const AdConfig& ad_config(World& world) {
  if (auto* config = world.find_service<AdConfig>()) return *config;
  std::string error;
  auto loaded = load_ad_config(world.content().root() / "config" / "ads.json", error);
  if (!loaded) {
    world.log().once("ads.config", "ads: " + error + "; ads run with empty identifiers");
    // Storing the default config as the service means a bad file is not read again: later calls
    // return at the first lookup.
    return world.emplace_service<AdConfig>();
  }
  return world.emplace_service<AdConfig>(std::move(*loaded));
}

BannerNetwork& banner_network(World& world) {
  if (auto* network = world.find_service<BannerNetwork>()) return *network;
  auto& house = world.emplace_service<HouseBannerNetwork>(world, ad_config(world).house);
  // The lookup above asks for the interface type, so the network must be set under that type too.
  world.set_service<BannerNetwork>(&house);
  return house;
}

VideoNetwork& video_network(World& world) {
  if (auto* network = world.find_service<VideoNetwork>()) return *network;
  const AdConfig& config = ad_config(world);
  auto& house =
      world.emplace_service<HouseVideoNetwork>(world, config.house, config.video_placement);
  world.set_service<VideoNetwork>(&house);
  return house;
}

FakeAds install_fake_ads(World& world) {
  auto& banners = world.emplace_service<FakeBannerNetwork>(world);
  auto& videos = world.emplace_service<FakeVideoNetwork>(world, ad_config(world).video_placement);
  world.set_service<BannerNetwork>(&banners);
  world.set_service<VideoNetwork>(&videos);
  return {banners, videos};
}

Json dump_ads(const World& world) {
  // Plain lookups, not the accessors above, so that taking a dump does not install a network.
  const auto* banners = world.find_service<BannerNetwork>();
  const auto* videos = world.find_service<VideoNetwork>();
  return Json{{"banner_network", banners ? banners->dump() : Json()},
              {"video_network", videos ? videos->dump() : Json()}};
}

}  // namespace pq
