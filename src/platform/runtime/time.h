#pragma once
// Frame time. All game delays count scaled time.

#include <cstdint>

namespace pq {

class Time {
 public:
  static constexpr float kFixedStep = 0.02f;
  // At most this many fixed steps in one frame; the client clamps a frame to
  // 0.1 s (5 steps), the rest is margin for time scales above 1.
  static constexpr int kMaxFixedStepsPerFrame = 8;

  float delta_time() const { return delta_ * scale_; }
  float unscaled_delta_time() const { return delta_; }
  double time() const { return time_; }  // scaled seconds since the world began
  float time_scale() const { return scale_; }
  void set_time_scale(float scale) { scale_ = scale < 0.0f ? 0.0f : scale; }
  float fixed_delta_time() const { return kFixedStep; }
  uint64_t frame() const { return frame_; }

 private:
  friend class World;
  float delta_ = 0.0f;
  float scale_ = 1.0f;
  double time_ = 0.0;
  double fixed_accumulator_ = 0.0;
  uint64_t frame_ = 0;
};

}  // namespace pq
