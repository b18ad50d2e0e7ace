/*
 * Keeps posted callbacks in one mutex-guarded list and splits it by frame stamp, running the older
 * entries unlocked.
 */
#include "platform/ads/main_thread_queue.h"

namespace pq {

void MainThreadQueue::post(uint64_t frame, std::function<void()> fn) {
  std::lock_guard lock(mutex_);
  entries_.push_back({frame, std::move(fn)});
}

void MainThreadQueue::run_frame(uint64_t frame) {
  std::vector<Entry> due;
  {
    std::lock_guard lock(mutex_);
    std::vector<Entry> later;
    // An entry stamped 7 stays at run_frame(7) and runs at run_frame(8).
    for (auto& e : entries_) (e.frame < frame ? due : later).push_back(std::move(e));
    entries_.swap(later);
  }
  // Run outside the lock: a notification may post again.
  for (auto& e : due) e.fn();
}

bool MainThreadQueue::empty() const {
  std::lock_guard lock(mutex_);
  return entries_.empty();
}

}  // namespace pq
