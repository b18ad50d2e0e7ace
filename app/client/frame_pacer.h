#pragma once
// Frame pacing for play: when the swap waits for the display (vsync) frames
// come at its rate; otherwise, or when a driver grants vsync but its swap
// does not wait (Xvfb), each frame is held to 1/60 s. Scripted runs are not
// paced. Also keeps the smoothed frame time for the status line.

namespace pq {

class FramePacer {
 public:
  static constexpr double kCap = 1.0 / 60.0;
  // Frames measured before trusting a granted vsync.
  static constexpr int kProbeFrames = 30;

  FramePacer(bool paced, bool vsync_granted) : paced_(paced), vsync_(paced && vsync_granted) {}

  // After the swap: `busy` is the frame's time from its start to now.
  // Returns how long to sleep before the next frame starts.
  double wait_after(double busy);
  // After the sleep: the whole frame's time, start to start.
  void frame_done(double frame);

  bool waits_for_vsync() const { return vsync_; }
  bool capped() const { return paced_ && !vsync_; }
  // Smoothed over about half a second.
  double frame_seconds() const { return frame_; }
  double busy_seconds() const { return busy_; }

 private:
  bool paced_;
  bool vsync_;
  int probed_ = 0;
  double probe_total_ = 0.0;
  double frame_ = 0.0;
  double busy_ = 0.0;
};

}  // namespace pq
