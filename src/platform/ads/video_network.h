#pragma once
// The video-ad network as the game sees it: placements that become ready,
// showing one, and listeners told when a video is ready, starts, finishes
// (finished, skipped or failed) or when something goes wrong. This class
// keeps the listeners and hands every notification to the main thread; a
// backend decides readiness and how a shown video ends.
//
// Every operation is for the main thread.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/ads/ad_types.h"
#include "platform/ads/main_thread_queue.h"
#include "platform/runtime/world.h"

namespace pq {

class VideoNetwork : public FrameService {
 public:
  // `default_placement` is what an empty placement id means.
  VideoNetwork(World& world, std::string default_placement);
  ~VideoNetwork() override;
  VideoNetwork(const VideoNetwork&) = delete;
  VideoNetwork& operator=(const VideoNetwork&) = delete;

  // --- the game's operations ---------------------------------------------------
  void initialize(const std::string& game_id, bool test_mode);
  // False before initialisation and while a video plays.
  bool is_ready(std::string_view placement = {}) const;
  // Shows a ready placement; otherwise tells the listeners of an error and shows nothing.
  void show(std::string_view placement = {});
  // The listener stays until removed, whatever happens to whoever added it:
  // capture handles, not pointers. Returns its id (never 0).
  VideoListenerId add_listener(VideoListener listener);
  // An unknown id does nothing. A removed listener hears nothing more, even
  // of notifications already on their way.
  void remove_listener(VideoListenerId id);

  // --- state, for the client and tests ----------------------------------------
  bool initialized() const { return initialized_; }
  const std::string& game_id() const { return game_id_; }
  bool test_mode() const { return test_mode_; }
  const std::string& default_placement() const { return default_placement_; }
  // The placement on screen, empty when none.
  const std::string& playing() const { return playing_; }
  size_t listener_count() const { return listeners_.size(); }
  const std::vector<std::string>& history() const { return history_; }
  Json dump() const;

  void before_end_of_frame() override;

 protected:
  // --- backend -----------------------------------------------------------------
  virtual void on_initialize() {}
  virtual bool ready(const std::string& placement) const = 0;
  virtual void on_show(const std::string& placement) = 0;
  virtual void on_frame(double /*now*/) {}

  // What a backend reports; each reaches the listeners at the next frame.
  void notify_ready(const std::string& placement);
  void notify_started(const std::string& placement);
  // Ends the video on screen, if this placement is it.
  void notify_finished(const std::string& placement, VideoResult result);
  void notify_error(const std::string& message);

  std::string placement_or_default(std::string_view placement) const;
  double now() const { return now_; }
  World& world() const { return world_; }
  void record(std::string line) { history_.push_back(std::move(line)); }

 private:
  void post(std::function<void()> fn) { queue_.post(world_.time().frame(), std::move(fn)); }
  // Calls `call` for every listener still registered when it runs.
  template <class F>
  void post_to_listeners(F call);

  World& world_;
  MainThreadQueue queue_;
  double now_ = 0.0;
  std::string default_placement_;
  bool initialized_ = false;
  std::string game_id_;
  bool test_mode_ = false;
  std::string playing_;
  VideoListenerId next_listener_ = 1;
  std::vector<std::pair<VideoListenerId, VideoListener>> listeners_;
  std::vector<std::string> history_;
};

}  // namespace pq
