#pragma once
// Routines: C++20 coroutines that wait scaled seconds or one frame and go on.
//
//   Routine Blink() { co_await wait_seconds(0.5f); flash(); co_await next_frame(); ... }
//   start_routine(Blink());
//
// The frame loop resumes them (after update). A routine whose object is
// deactivated or destroyed ends without resuming; stop_routine ends it at once.

#include <coroutine>
#include <cstdint>
#include <utility>

namespace pq {

using RoutineId = uint64_t;

struct RoutineWait {
  enum class Kind { Frame, Seconds } kind = Kind::Frame;
  float seconds = 0.0f;
};

class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using handle_type = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(handle_type h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { reset(); }

  handle_type release() { return std::exchange(handle_, {}); }

 private:
  void reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  handle_type handle_;
};

struct WaitAwaiter {
  RoutineWait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::handle_type h) noexcept { h.promise().wait = wait; }
  void await_resume() const noexcept {}
};

inline WaitAwaiter wait_seconds(float seconds) {
  return WaitAwaiter{{RoutineWait::Kind::Seconds, seconds}};
}
inline WaitAwaiter next_frame() { return WaitAwaiter{{RoutineWait::Kind::Frame, 0.0f}}; }

}  // namespace pq
