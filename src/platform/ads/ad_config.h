#pragma once
// The publisher's ad identifiers and the house network's behaviour, read
// from content/config/ads.json (format: docs/platform/ads.md).

#include <filesystem>
#include <optional>
#include <string>

#include "platform/ads/ad_types.h"

namespace pq {

// How the simulated in-game network behaves. Times are real seconds.
struct HouseAdSettings {
  float fill = 1.0f;          // chance, 0 to 1, that a load gets an ad
  float init_seconds = 0.5f;  // from initialise to its completion
  float load_seconds = 1.0f;  // from a load to loaded (or no fill)
  float interstitial_seconds =
      5.0f;                     // an open interstitial closes itself after this (headless player)
  float video_seconds = 10.0f;  // a shown video ends after this
  VideoResult video_outcome = VideoResult::finished;
  int32_t seed = 1;  // of the fill draws, apart from the game's random numbers

  static void reflect(TypeBuilder<HouseAdSettings>& t);
};

struct AdConfig {
  std::string store_app_id;    // the game's id in the phone's app store
  std::string publisher_name;  // with '+' for spaces, as the store search link needs
  std::string banner_app_id;   // application id at the banner network
  std::string banner_unit_id;  // top banner
  std::string rectangle_unit_id;
  std::string interstitial_unit_id;
  std::string rewarded_unit_id;
  std::string video_game_id;    // game id at the video network
  std::string video_placement;  // the placement shown when none is named
  HouseAdSettings house;

  static void reflect(TypeBuilder<AdConfig>& t);
};

// Every text entry is required; "house" may be left out or given in part.
// On failure returns nullopt and sets `error` to "<JSON path>: <problem>".
std::optional<AdConfig> parse_ad_config(const Json& doc, std::string& error);
// Reads and parses `file`; the error names the file.
std::optional<AdConfig> load_ad_config(const std::filesystem::path& file, std::string& error);

}  // namespace pq
