#pragma once
// Scenes by name. load() takes effect at the end of the frame and replaces
// every object but the keep-alive ones. load_async() reads and checks the
// file on a worker thread, reports progress 0..1, and activates on the main
// thread at the end of the frame in which the work finished. Unknown names and
// bad files are logged and change nothing.

#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/scene_file.h"

namespace pq {

class World;

class AsyncLoad {
 public:
  float progress() const { return progress_.load(); }
  bool done() const { return done_.load(); }
  const std::string& scene() const { return scene_; }

 private:
  friend class SceneManager;
  std::string scene_;
  std::atomic<float> progress_{0.0f};
  std::atomic<bool> done_{false};
  std::future<bool> work_;
  bool checked_ = false;  // deterministic mode: the worker's result was waited for
  SceneDesc desc_;
  std::string error_;
};

class SceneManager {
 public:
  explicit SceneManager(World& world) : world_(world) {}
  ~SceneManager();

  // Loads at once (start-up, tests). Returns false (logged) when it cannot.
  bool load_now(const std::string& name);
  // Loads at the end of this frame.
  void load(const std::string& name);
  // Starts loading off the main thread. An unknown name is logged and gives a
  // load that never finishes, so callers never see null.
  std::shared_ptr<AsyncLoad> load_async(const std::string& name);

  const std::string& current() const { return current_; }

  // Deterministic loads (simulator, tests): an asynchronous load reports 0.9
  // at the end of the frame it started in (waiting for the worker if need be)
  // and activates at the end of the next frame, whatever the thread timing.
  void set_deterministic(bool on) { deterministic_ = on; }

  // Work that must happen between reading and activating (navigation build),
  // with the parsed scene: on the worker thread for load_async, on the main
  // thread for load_now, so both loads leave the scene equally ready.
  std::vector<std::function<void(const SceneDesc&)>> on_parsed;
  // Runs on the main thread right after a scene's objects were made.
  std::vector<std::function<void(World&, const std::string&)>> on_activated;

  void end_of_frame();

 private:
  void activate(const SceneDesc& desc);

  World& world_;
  std::string current_;
  std::string requested_;
  bool deterministic_ = false;
  std::vector<std::shared_ptr<AsyncLoad>> async_;
};

}  // namespace pq
