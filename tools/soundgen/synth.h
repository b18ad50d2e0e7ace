#pragma once
// Building blocks of the sound generator: a mono track, our own noise,
// envelopes, a state-variable filter and the few voices every clip is made
// of (harmonic voices shaped by formants, swept sines, FM, bells, filtered
// noise). Everything is plain float arithmetic, so the same build gives the
// same samples every time.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace pq::sound {

inline constexpr float kTau = 6.28318530718f;

// A function of the seconds since the voice started.
using Curve = std::function<float(float)>;

// Noise from a fixed generator (xorshift64*): standard distributions differ
// between libraries, these numbers do not.
class Noise {
 public:
  explicit Noise(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {}
  float next();  // uniform in [-1, 1)
  float range(float lo, float hi) { return lo + (hi - lo) * 0.5f * (next() + 1.0f); }

 private:
  uint64_t state_;
};

// Mono samples at a rate. A wrapping track adds what runs past its end to its
// start, so a loop rendered into it joins without a seam.
struct Track {
  Track(int rate, double seconds, bool wrap = false);
  void add(long index, float value);
  size_t size() const { return s.size(); }
  long at(double seconds) const { return static_cast<long>(seconds * rate + 0.5); }

  int rate;
  bool wrap;
  std::vector<float> s;
};

// Linear rise over `attack`, then exponential fall with time constant `decay`.
float perc(float t, float attack, float decay);
// Attack, hold at 1, linear release over `release`, ending at `length`.
float ramp(float t, float attack, float release, float length);
// Pitch of a MIDI note number.
float note_hz(float note);
// A curve through (seconds, value) points, straight between them and level
// beyond the ends.
Curve path(std::vector<std::pair<float, float>> points);
// A constant curve.
Curve level(float value);

// The topology-preserving state-variable filter; stable while its frequency
// moves every sample.
class Svf {
 public:
  void tune(float rate, float hz, float q);
  // Returns the band-pass output; low and high are kept too.
  float step(float x);
  float low = 0.0f, band = 0.0f, high = 0.0f;

 private:
  float g_ = 0.0f, k_ = 1.0f, ic1_ = 0.0f, ic2_ = 0.0f;
};

// A resonance of the vocal tract (or beak, or snout): its centre moves from
// `hz` to `open_hz` as the mouth opens; width and gain.
struct Formant {
  float hz, open_hz, width, gain;
};

// A voiced sound: harmonics of `pitch` weighted by the formants, with the
// mouth opening from 0 to 1 along `mouth` and `jitter` of random pitch wobble.
struct VoiceShape {
  Curve pitch;
  Curve amp;
  std::vector<Formant> formants;
  Curve mouth = [](float) { return 0.0f; };
  float jitter = 0.0f;
  float tilt = 0.5f;  // harmonic n is weighted 1 / n^tilt before the formants
  uint64_t seed = 1;
};
void voice(Track& out, double start, double length, const VoiceShape& v);

// A sine whose pitch follows a curve (bubbles, peeps, thumps).
void sweep(Track& out, double start, double length, const Curve& hz, const Curve& amp);

// Two-operator FM: carrier at `hz`, modulator at ratio x hz with index(t).
void fm(Track& out, double start, double length, const Curve& hz, float ratio, const Curve& index,
        const Curve& amp);

// A struck bell or chime: inharmonic partials, each with its own decay.
struct Partial {
  float ratio, gain, decay;
};
void bell(Track& out, double start, float hz, const std::vector<Partial>& partials, float gain);

// White noise through a band-pass whose centre follows `hz`.
void noise_band(Track& out, double start, double length, const Curve& hz, float q, const Curve& amp,
                uint64_t seed);

// Ready to ship: DC removed, short fades at both ends (none for a loop),
// scaled so the loudest sample sits at `peak`.
void finish(Track& t, float peak);

}  // namespace pq::sound
