/*
 * Describes the ad settings to the reflection layer and turns a JSON file into a checked AdConfig.
 * load_ad_config reads the document and passes it to parse_ad_config, which lets the reflected
 * record fill the struct and then checks what field types alone cannot: required identifiers and
 * number ranges. A failure at any step comes back as nullopt with a message.
 */
#include "platform/ads/ad_config.h"

#include "platform/runtime/content.h"

namespace pq {

void HouseAdSettings::reflect(TypeBuilder<HouseAdSettings>& t) {
  t.field("fill", &HouseAdSettings::fill)
      .field("init_seconds", &HouseAdSettings::init_seconds)
      .field("load_seconds", &HouseAdSettings::load_seconds)
      .field("interstitial_seconds", &HouseAdSettings::interstitial_seconds)
      .field("video_seconds", &HouseAdSettings::video_seconds)
      .field("video_outcome", &HouseAdSettings::video_outcome)
      .field("seed", &HouseAdSettings::seed);
}

void AdConfig::reflect(TypeBuilder<AdConfig>& t) {
  t.field("store_app_id", &AdConfig::store_app_id)
      .field("publisher_name", &AdConfig::publisher_name)
      .field("banner_app_id", &AdConfig::banner_app_id)
      .field("banner_unit_id", &AdConfig::banner_unit_id)
      .field("rectangle_unit_id", &AdConfig::rectangle_unit_id)
      .field("interstitial_unit_id", &AdConfig::interstitial_unit_id)
      .field("rewarded_unit_id", &AdConfig::rewarded_unit_id)
      .field("video_game_id", &AdConfig::video_game_id)
      .field("video_placement", &AdConfig::video_placement)
      .field("house", &AdConfig::house);
}

std::optional<AdConfig> parse_ad_config(const Json& doc, std::string& error) {
  AdConfig config;
  ReadContext c(nullptr);
  if (!record_of<AdConfig>().read(&config, doc, c)) {
    error = c.error();
    return std::nullopt;
  }
  // An id left out would only show up as a silent network failure on a phone.
  for (const FieldInfo& f : record_of<AdConfig>().fields) {
    // The codec's kind picks out the text fields, so a string field added to AdConfig::reflect
    // becomes required with no change here, while "house" is passed over.
    if (f.kind != std::string(Codec<std::string>::kind)) continue;
    if (!doc.contains(f.name) || doc[f.name].get<std::string>().empty()) {
      error = "/" + f.name + ": missing (every identifier is required)";
      return std::nullopt;
    }
  }
  const HouseAdSettings& h = config.house;
  // The negated test also rejects NaN, for which both comparisons are false; 0 and 1 themselves
  // pass.
  if (!(h.fill >= 0.0f && h.fill <= 1.0f)) {
    error = "/house/fill: expected 0 to 1";
    return std::nullopt;
  }
  const std::pair<const char*, float> times[] = {{"init_seconds", h.init_seconds},
                                                 {"load_seconds", h.load_seconds},
                                                 {"interstitial_seconds", h.interstitial_seconds},
                                                 {"video_seconds", h.video_seconds}};
  for (auto& [name, value] : times) {
    if (!(value >= 0.0f)) {
      error = std::string("/house/") + name + ": expected 0 or more seconds";
      return std::nullopt;
    }
  }
  return config;
}

std::optional<AdConfig> load_ad_config(const std::filesystem::path& file, std::string& error) {
  auto doc = Content::read_json(file, error);
  if (!doc) return std::nullopt;
  std::optional<AdConfig> config;
  try {
    config = parse_ad_config(*doc, error);
  } catch (const nlohmann::json::exception& e) {
    // The JSON library throws on a wrong type. Here config is still empty, so the throw ends in
    // nullopt like a failed check.
    error = std::string("/: ") + e.what();
  }
  // Only parse failures get this prefix: a fill of 1.5 gives the file's path, then ": /house/fill:
  // expected 0 to 1".
  if (!config) error = file.string() + ": " + error;
  return config;
}

}  // namespace pq
