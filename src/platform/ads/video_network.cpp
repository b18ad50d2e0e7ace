/*
 * Turns game calls and backend reports into history lines and queued listener calls. State and
 * history change at once, while listeners hear of it from the queue in a later frame, so the two
 * can differ for a while. The end-of-frame step drives it all: it advances the clock, lets the
 * backend act, then runs the older notifications.
 */
#include "platform/ads/video_network.h"

#include <algorithm>

namespace pq {

VideoNetwork::VideoNetwork(World& world, std::string default_placement)
    : world_(world), default_placement_(std::move(default_placement)) {
  world_.add_service(this);
}

VideoNetwork::~VideoNetwork() {
  world_.remove_service(this);
}

std::string VideoNetwork::placement_or_default(std::string_view placement) const {
  return placement.empty() ? default_placement_ : std::string(placement);
}

void VideoNetwork::initialize(const std::string& game_id, bool test_mode) {
  record("initialize " + game_id + (test_mode ? " test" : ""));
  // A repeated call is recorded but keeps the first game id and test mode.
  if (initialized_) return;
  initialized_ = true;
  game_id_ = game_id;
  test_mode_ = test_mode;
  on_initialize();
}

bool VideoNetwork::is_ready(std::string_view placement) const {
  return initialized_ && playing_.empty() && ready(placement_or_default(placement));
}

void VideoNetwork::show(std::string_view placement) {
  std::string p = placement_or_default(placement);
  if (!is_ready(p)) {
    record("show " + p + " not_ready");
    notify_error("placement " + p + " is not ready");
    return;
  }
  record("show " + p);
  // Set before on_show because a backend may finish the video inside that call; setting it
  // afterwards would leave a finished placement marked as playing.
  playing_ = p;
  on_show(p);
}

VideoListenerId VideoNetwork::add_listener(VideoListener listener) {
  VideoListenerId id = next_listener_++;
  listeners_.emplace_back(id, std::move(listener));
  return id;
}

void VideoNetwork::remove_listener(VideoListenerId id) {
  std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

template <class F>
void VideoNetwork::post_to_listeners(F call) {
  // The ids are gathered when the notification runs, so a listener added after the event but
  // before then still hears it. With listeners 1, 2 and 3, if 1 removes 2 and adds 4, then 3 is
  // called next and 4 waits for the next notification.
  post([this, call] {
    // Ids first: a listener may add or remove listeners while it runs.
    std::vector<VideoListenerId> ids;
    for (auto& [id, l] : listeners_) ids.push_back(id);
    for (VideoListenerId id : ids) {
      auto it = std::find_if(listeners_.begin(), listeners_.end(),
                             [id](const auto& e) { return e.first == id; });
      if (it == listeners_.end()) continue;
      VideoListener l = it->second;  // a copy: the call may remove it
      call(l);
    }
  });
}

void VideoNetwork::notify_ready(const std::string& placement) {
  record("ready " + placement);
  post_to_listeners([placement](VideoListener& l) {
    if (l.on_ready) l.on_ready(placement);
  });
}

void VideoNetwork::notify_started(const std::string& placement) {
  record("started " + placement);
  post_to_listeners([placement](VideoListener& l) {
    if (l.on_started) l.on_started(placement);
  });
}

void VideoNetwork::notify_finished(const std::string& placement, VideoResult result) {
  // Cleared now rather than when listeners are told, so another show can succeed before they hear
  // of this finish. A placement that is not playing is still recorded and announced.
  if (playing_ == placement) playing_.clear();
  record("finished " + placement + " " + name_of(result));
  post_to_listeners([placement, result](VideoListener& l) {
    if (l.on_finished) l.on_finished(placement, result);
  });
}

void VideoNetwork::notify_error(const std::string& message) {
  record("error " + message);
  post_to_listeners([message](VideoListener& l) {
    if (l.on_error) l.on_error(message);
  });
}

void VideoNetwork::before_end_of_frame() {
  now_ += world_.time().unscaled_delta_time();
  // Whatever the backend posts here carries this frame's number, so the run_frame below holds it
  // back: a report made in frame 7 reaches listeners at the end of frame 8.
  on_frame(now_);
  queue_.run_frame(world_.time().frame());
}

Json VideoNetwork::dump() const {
  return Json{{"initialized", initialized_},
              {"game_id", game_id_},
              {"test_mode", test_mode_},
              {"ready", is_ready()},
              {"playing", playing_},
              {"listeners", listeners_.size()},
              {"default_placement", default_placement_}};
}

}  // namespace pq
