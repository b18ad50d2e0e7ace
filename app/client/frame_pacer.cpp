#include "client/frame_pacer.h"

namespace pq {

namespace {

double smooth(double average, double sample) {
  return average == 0.0 ? sample : average + (sample - average) * 0.05;
}

}  // namespace

double FramePacer::wait_after(double busy) {
  busy_ = smooth(busy_, busy);
  if (!paced_) return 0.0;
  if (vsync_ && probed_ < kProbeFrames) {
    probe_total_ += busy;
    // A real 60 Hz (or slower) display holds the swap near 1/60 s; well
    // under that the swap did not wait.
    if (++probed_ == kProbeFrames && probe_total_ / kProbeFrames < kCap * 0.7) vsync_ = false;
  }
  if (vsync_) return 0.0;
  return busy < kCap ? kCap - busy : 0.0;
}

void FramePacer::frame_done(double frame) { frame_ = smooth(frame_, frame); }

}  // namespace pq
