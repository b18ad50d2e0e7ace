/*
 * Renders sounds by adding samples into a Track. Each generator turns its start time into a first
 * index, evaluates its curves at the seconds since that start and sums through Track::add, so
 * overlapping notes mix and a wrapping track folds late samples back to its start. A sweep is fm
 * with a zero index, a bell is a stack of sweeps, and noise_band runs Noise through an Svf. finish
 * rescales the whole track, so it belongs after the last note.
 */
#include "soundgen/synth.h"

#include <algorithm>
#include <cmath>

namespace pq::sound {

float Noise::next() {
  state_ ^= state_ >> 12;
  state_ ^= state_ << 25;
  state_ ^= state_ >> 27;
  uint64_t v = state_ * 0x2545F4914F6CDD1Dull;
  // The shift leaves 24 bits, which a float holds exactly. Dividing by 2^23 gives 0 to just under
  // 2, so 8388608 lands on 0.0 and 1.0 is never reached.
  return static_cast<float>(v >> 40) / static_cast<float>(1 << 23) - 1.0f;
}

Track::Track(int rate_, double seconds, bool wrap_)
    : rate(rate_), wrap(wrap_), s(static_cast<size_t>(seconds * rate_ + 0.5), 0.0f) {}

void Track::add(long index, float value) {
  long n = static_cast<long>(s.size());
  // % keeps the sign of a negative index, hence the second round: with n = 100, -5 becomes 95.
  if (wrap) index = ((index % n) + n) % n;
  if (index >= 0 && index < n) s[static_cast<size_t>(index)] += value;
}

float perc(float t, float attack, float decay) {
  if (t < 0.0f) return 0.0f;
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / decay);
}

float ramp(float t, float attack, float release, float length) {
  if (t < 0.0f || t > length) return 0.0f;
  // Attack and release multiply, so a note shorter than both together never reaches 1: attack 0.3,
  // release 0.45 and length 0.5 give about 0.44 at t = 0.2.
  float a = attack > 0.0f ? std::min(1.0f, t / attack) : 1.0f;
  float r = release > 0.0f ? std::min(1.0f, (length - t) / release) : 1.0f;
  return a * r;
}

float note_hz(float note) {
  return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f);
}

// Needs at least one point, in rising order of time. Two points at the same time make a jump: the
// strict comparison passes over the empty segment, so it is never divided by.
Curve path(std::vector<std::pair<float, float>> points) {
  return [points = std::move(points)](float t) {
    if (t <= points.front().first) return points.front().second;
    for (size_t i = 1; i < points.size(); ++i)
      if (t < points[i].first) {
        auto [t0, v0] = points[i - 1];
        auto [t1, v1] = points[i];
        return v0 + (v1 - v0) * (t - t0) / (t1 - t0);
      }
    return points.back().second;
  };
}

Curve level(float value) {
  return [value](float) { return value; };
}

void Svf::tune(float rate, float hz, float q) {
  // The upper clamp keeps tan() below its pole at half the sample rate.
  hz = std::clamp(hz, 20.0f, 0.45f * rate);
  g_ = std::tan(3.14159265f * hz / rate);
  k_ = 1.0f / std::max(q, 0.1f);
}

float Svf::step(float x) {
  // Solves the filter's feedback within the same sample. ic1_ and ic2_ carry the state from one
  // sample to the next and tune() leaves them alone, so retuning does not restart the sound.
  float a1 = 1.0f / (1.0f + g_ * (g_ + k_));
  float v3 = x - ic2_;
  float v1 = a1 * ic1_ + g_ * a1 * v3;
  float v2 = ic2_ + g_ * v1;
  ic1_ = 2.0f * v1 - ic1_;
  ic2_ = 2.0f * v2 - ic2_;
  band = v1;
  low = v2;
  high = x - k_ * v1 - v2;
  return band;
}

namespace {

// Every voice fades over its last 3 ms, so a tail cut short never clicks.
float tail(const Track& out, long i, long count) {
  // At 32000 Hz the fade is 96 samples, and the last one is scaled by 1/96.
  float fade = 0.003f * static_cast<float>(out.rate);
  return std::fmin(1.0f, static_cast<float>(count - i) / fade);
}

}  // namespace

void voice(Track& out, double start, double length, const VoiceShape& v) {
  Noise noise(v.seed);
  long first = out.at(start);
  long count = static_cast<long>(length * out.rate);
  float dt = 1.0f / static_cast<float>(out.rate);
  float nyquist = 0.45f * static_cast<float>(out.rate);
  double phase = 0.0;
  float wobble = 0.0f;
  for (long i = 0; i < count; ++i) {
    float t = static_cast<float>(i) * dt;
    // Smoothed noise: a slow random drift of pitch, as a throat gives.
    wobble += 0.02f * (noise.next() - wobble);
    float f0 = v.pitch(t) * (1.0f + v.jitter * wobble);
    phase += static_cast<double>(f0 * dt);
    phase -= std::floor(phase);
    float open = v.mouth(t);
    float sum = 0.0f;
    for (int n = 1; n < 80; ++n) {
      float hz = f0 * static_cast<float>(n);
      // Higher harmonics would alias, and the rest are higher still. At a rate of 22050 the limit
      // is 9922.5 Hz, so a 200 Hz voice stops after harmonic 49.
      if (hz > nyquist) break;
      float weight = 0.0f;
      for (const Formant& f : v.formants) {
        // Distance from the formant's current centre in units of its width; one width away its
        // gain is halved.
        float d = (hz - (f.hz + (f.open_hz - f.hz) * open)) / f.width;
        weight += f.gain / (1.0f + d * d);
      }
      weight /= std::pow(static_cast<float>(n), v.tilt);
      // phase drops whole turns, and n times a whole turn is still whole, so the harmonics stay
      // continuous across the wrap.
      sum += weight * std::sin(kTau * static_cast<float>(n * phase - std::floor(n * phase)));
    }
    out.add(first + i, tail(out, i, count) * v.amp(t) * sum);
  }
}

void sweep(Track& out, double start, double length, const Curve& hz, const Curve& amp) {
  fm(out, start, length, hz, 1.0f, level(0.0f), amp);
}

void fm(Track& out, double start, double length, const Curve& hz, float ratio, const Curve& index,
        const Curve& amp) {
  long first = out.at(start);
  long count = static_cast<long>(length * out.rate);
  float dt = 1.0f / static_cast<float>(out.rate);
  double carrier = 0.0, modulator = 0.0;
  for (long i = 0; i < count; ++i) {
    float t = static_cast<float>(i) * dt;
    float f = hz(t);
    // Phase is accumulated from the current frequency rather than computed as hz * t, so a moving
    // pitch bends without jumps.
    carrier += static_cast<double>(f * dt);
    modulator += static_cast<double>(f * ratio * dt);
    carrier -= std::floor(carrier);
    modulator -= std::floor(modulator);
    float m = index(t) * std::sin(kTau * static_cast<float>(modulator));
    out.add(first + i, tail(out, i, count) * amp(t) * std::sin(kTau * static_cast<float>(carrier) + m));
  }
}

void bell(Track& out, double start, float hz, const std::vector<Partial>& partials, float gain) {
  for (const Partial& p : partials) {
    float f = hz * p.ratio;
    if (f > 0.45f * static_cast<float>(out.rate)) continue;
    float decay = p.decay;
    float g = gain * p.gain;
    // Six time constants bring the partial down to about 0.25% of its peak before it is cut.
    sweep(out, start, 6.0 * decay, [f](float) { return f; },
          [g, decay](float t) { return g * perc(t, 0.002f, decay); });
  }
}

void noise_band(Track& out, double start, double length, const Curve& hz, float q, const Curve& amp,
                uint64_t seed) {
  Noise noise(seed);
  Svf filter;
  long first = out.at(start);
  long count = static_cast<long>(length * out.rate);
  float dt = 1.0f / static_cast<float>(out.rate);
  for (long i = 0; i < count; ++i) {
    float t = static_cast<float>(i) * dt;
    filter.tune(static_cast<float>(out.rate), hz(t), q);
    out.add(first + i, tail(out, i, count) * amp(t) * filter.step(noise.next()));
  }
}

void finish(Track& t, float peak) {
  // A loop skips both steps: the filter starts from silence and the fades reach zero, and either
  // would break the join between its end and its start.
  if (!t.wrap) {
    // A gentle high-pass takes out DC and rumble below hearing.
    float previous_in = 0.0f, previous_out = 0.0f;
    float r = 1.0f - kTau * 20.0f / static_cast<float>(t.rate);
    for (float& x : t.s) {
      float y = x - previous_in + r * previous_out;
      previous_in = x;
      previous_out = y;
      x = y;
    }
    size_t in = std::min(t.size(), static_cast<size_t>(t.rate / 500));   // 2 ms
    size_t out = std::min(t.size(), static_cast<size_t>(t.rate / 100));  // 10 ms
    for (size_t i = 0; i < in; ++i) t.s[i] *= static_cast<float>(i) / static_cast<float>(in);
    for (size_t i = 0; i < out; ++i)
      t.s[t.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
  }
  float loudest = 0.0f;
  // Measured after the filter and fades, since both change the peak. A silent track stays as it
  // is, which avoids dividing by zero.
  for (float x : t.s) loudest = std::max(loudest, std::fabs(x));
  if (loudest > 0.0f)
    for (float& x : t.s) x *= peak / loudest;
}

}  // namespace pq::sound
