#pragma once
// Small value types the ad networks trade in: banner and interstitial
// handles, sizes, positions, requests and video results.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "platform/runtime/reflect.h"

namespace pq {

// The network's two banner sizes: its standard strip and the medium rectangle.
enum class BannerSize { standard, medium_rectangle };
// Where a banner sits on screen.
enum class BannerPosition { top, top_left };
// How a video ended.
enum class VideoResult { finished, skipped, failed };

template <>
struct EnumNames<BannerSize> {
  static constexpr std::pair<BannerSize, const char*> values[] = {
      {BannerSize::standard, "standard"}, {BannerSize::medium_rectangle, "medium_rectangle"}};
};
template <>
struct EnumNames<BannerPosition> {
  static constexpr std::pair<BannerPosition, const char*> values[] = {
      {BannerPosition::top, "top"}, {BannerPosition::top_left, "top_left"}};
};
template <>
struct EnumNames<VideoResult> {
  static constexpr std::pair<VideoResult, const char*> values[] = {
      {VideoResult::finished, "finished"},
      {VideoResult::skipped, "skipped"},
      {VideoResult::failed, "failed"}};
};

const char* name_of(BannerSize size);
const char* name_of(BannerPosition position);
const char* name_of(VideoResult result);

// Ids are never reused, so a kept handle of a destroyed ad reads as destroyed
// rather than as a newer ad. 0 means none.
struct AdBanner {
  uint32_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const AdBanner&) const = default;
};
struct AdInterstitial {
  uint32_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const AdInterstitial&) const = default;
};

// An ad request. The game asks for no targeting, so it carries nothing yet.
struct AdRequest {};

// Callbacks of a video-network listener; any may be left empty. All run on
// the main thread, at the frame after the network reported.
struct VideoListener {
  std::function<void(const std::string& placement)> on_ready;
  std::function<void(const std::string& placement)> on_started;
  std::function<void(const std::string& placement, VideoResult result)> on_finished;
  std::function<void(const std::string& message)> on_error;
};
using VideoListenerId = uint32_t;  // 0 means none

// For writing ad records into dumps: they hold no references.
const WriteContext& plain_writer();

}  // namespace pq
