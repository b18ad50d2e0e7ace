#pragma once
// Hands network notifications to the main thread. Each is stamped with the
// frame it was posted in and runs at the end of a later frame, so a
// notification never runs inside the call that caused it.

#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace pq {

class MainThreadQueue {
 public:
  // Any thread. `frame` is the world's frame number when posted from the main
  // thread; a thread that cannot know it passes 0 (runs at the next end of frame).
  void post(uint64_t frame, std::function<void()> fn);
  // Main thread, at the end of frame `frame`: runs, in posting order, what
  // was posted in earlier frames. What those calls post waits its turn.
  void run_frame(uint64_t frame);
  bool empty() const;

 private:
  struct Entry {
    uint64_t frame;
    std::function<void()> fn;
  };
  mutable std::mutex mutex_;
  std::vector<Entry> entries_;
};

}  // namespace pq
