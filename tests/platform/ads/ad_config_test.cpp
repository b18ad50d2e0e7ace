/*
 * Parses the ad settings and checks what is accepted, what is refused and what happens when the
 * file is absent. The parser returns an empty result and fills the error string on bad input,
 * while ad_config hides that from the game by handing out a config with empty ids. The parser
 * tests start from one valid document and change it, so a failure points at the change.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/ads/ads.h"
#include "test_world.h"

namespace pq {
namespace {

// Holds the required fields and leaves out the optional house block. A new required field has to
// be added here, or the tests that build on this document fail.
Json valid() {
  return Json{{"store_app_id", "a.b"},   {"publisher_name", "P+Q"},  {"banner_app_id", "app"},
              {"banner_unit_id", "b"},   {"rectangle_unit_id", "r"}, {"interstitial_unit_id", "i"},
              {"rewarded_unit_id", "v"}, {"video_game_id", "g"},     {"video_placement", "video"}};
}

TEST(AdConfig, TheGamesContentFileLoads) {
  std::string error;
  auto config =
      load_ad_config(std::filesystem::path(PQ_CONTENT_DIR) / "config" / "ads.json", error);
  // The assertion stops the test before an empty result is dereferenced, and prints the parser's
  // message.
  ASSERT_TRUE(config) << error;
  EXPECT_FALSE(config->store_app_id.empty());
  EXPECT_FALSE(config->publisher_name.empty());
  // The publisher name must be written without spaces; the sample in valid() joins its parts with
  // a plus sign.
  EXPECT_EQ(config->publisher_name.find(' '), std::string::npos);
}

TEST(AdConfig, HouseSettingsAreOptionalAndReadWhenGiven) {
  std::string error;
  auto plain = parse_ad_config(valid(), error);
  ASSERT_TRUE(plain) << error;
  // Without a house block, fill takes its default of 1, the top of the permitted range of 0 to 1.
  EXPECT_FLOAT_EQ(plain->house.fill, 1.0f);
  Json doc = valid();
  doc["house"] = Json{{"fill", 0.25}, {"video_outcome", "skipped"}};
  auto house = parse_ad_config(doc, error);
  ASSERT_TRUE(house) << error;
  EXPECT_FLOAT_EQ(house->house.fill, 0.25f);
  EXPECT_EQ(house->house.video_outcome, VideoResult::skipped);
}

TEST(AdConfig, BadFilesFailWithThePathAndTheProblem) {
  struct Case {
    const char* name;
    std::function<void(Json&)> edit;
    const char* error;
  };
  // Errors are matched as a part of the message, so "/store_app_id: " fixes the path but leaves
  // the rest of the wording open. An empty id counts as missing, and a misspelt field is an error
  // rather than being ignored.
  const Case cases[] = {
      {"missing id", [](Json& j) { j.erase("banner_unit_id"); }, "/banner_unit_id: missing"},
      {"empty id", [](Json& j) { j["video_game_id"] = ""; }, "/video_game_id: missing"},
      {"wrong kind", [](Json& j) { j["store_app_id"] = 5; }, "/store_app_id: "},
      {"unknown field", [](Json& j) { j["bannner_unit_id"] = "x"; },
       "unknown field \"bannner_unit_id\""},
      {"fill above 1",
       [](Json& j) {
         j["house"] = Json{{"fill", 1.5}};
       },
       "/house/fill: expected 0 to 1"},
      {"negative delay",
       [](Json& j) {
         j["house"] = Json{{"load_seconds", -1}};
       },
       "/house/load_seconds"},
      {"bad outcome",
       [](Json& j) {
         j["house"] = Json{{"video_outcome", "won"}};
       },
       "/house/video_outcome: expected one of: finished, skipped, failed"},
      {"not an object", [](Json& j) { j = Json::array(); }, "/: expected an object"},
  };
  for (const Case& c : cases) {
    // A fresh copy for each case keeps one edit from leaking into the next.
    Json doc = valid();
    c.edit(doc);
    std::string error;
    EXPECT_FALSE(parse_ad_config(doc, error)) << c.name;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
  }
}

TEST(AdConfig, MissingFileIsLoggedOnceAndAdsStillRun) {
  // The process id in the name keeps test runs going on at the same time out of each other's
  // directory.
  auto empty =
      std::filesystem::temp_directory_path() / ("pq-ads-empty-" + std::to_string(::getpid()));
  std::filesystem::create_directories(empty);
  test::TestWorld w(empty.c_str());
  const AdConfig& config = ad_config(*w.world);
  // The second call must return the same object. Together with the single log line counted below,
  // this shows that the failed read is not tried again.
  EXPECT_EQ(&ad_config(*w.world), &config);
  EXPECT_TRUE(config.banner_unit_id.empty());
  EXPECT_EQ(std::count_if(w.log.lines().begin(), w.log.lines().end(),
                          [](const std::string& l) {
                            return l.find("ads.json: cannot be read") != std::string::npos;
                          }),
            1);
  // A null completion handler is accepted, and the network still finishes its start-up although
  // the ids are empty.
  banner_network(*w.world).initialize(nullptr);
  w.seconds(1.0);
  EXPECT_TRUE(banner_network(*w.world).initialized());
  std::filesystem::remove_all(empty);
}

}  // namespace
}  // namespace pq
