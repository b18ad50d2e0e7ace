// The effect clips. Each is a few voices from synth.h placed in time; the
// numbers are tuned by ear and checked by the tests through their loudness.

#include <cmath>

#include "soundgen/sound_assets.h"
#include "soundgen/synth.h"

namespace pq::sound {

namespace {

// Peaks sit at -2.5 dBFS at most, leaving room for the encoder's overshoot;
// steady, high-pitched cries sit lower, as the ear hears them louder.
constexpr float kPeak = 0.75f;
constexpr float kVoicePeak = 0.65f;
constexpr float kCryPeak = 0.55f;

Track clip(double seconds) {
  return Track(kEffectRate, seconds);
}

// A pitch that moves exponentially from `from` to `to` over `seconds`.
Curve glide(float from, float to, float seconds) {
  return [=](float t) { return from * std::pow(to / from, std::fmin(t / seconds, 1.0f)); };
}

// Harsh amplitude flutter: the rasp of a squawk or a snarl.
Curve rasp(Curve amp, float hz, float depth) {
  return [=](float t) { return amp(t) * (1.0f - depth + depth * std::fabs(std::sin(3.14159265f * hz * t))); };
}

// Jaws closing: a noise crack falling in pitch over a low thud.
void snap(Track& out, double at, float gain, uint64_t seed) {
  noise_band(out, at, 0.06, glide(3000.0f, 800.0f, 0.03f), 1.5f,
             [gain](float t) { return 2.5f * gain * perc(t, 0.001f, 0.015f); }, seed);
  sweep(out, at, 0.12, glide(170.0f, 55.0f, 0.08f),
        [gain](float t) { return 0.7f * gain * perc(t, 0.002f, 0.035f); });
  sweep(out, at, 0.01, level(4200.0f),
        [gain](float t) { return 0.25f * gain * perc(t, 0.0003f, 0.002f); });
}

// A beak striking: a woody tock.
void peck(Track& out, double at, float hz, float gain, uint64_t seed) {
  sweep(out, at, 0.04, glide(hz, hz * 0.7f, 0.02f),
        [gain](float t) { return gain * perc(t, 0.0005f, 0.007f); });
  noise_band(out, at, 0.03, level(hz * 1.4f), 3.0f,
             [gain](float t) { return 2.0f * gain * perc(t, 0.0005f, 0.005f); }, seed);
}

// A high whistled note with a little of its octave: peeps and squeaks. Two
// sines rather than FM, whose sidebands would fold back from above 11 kHz.
void peep(Track& out, double at, float length, const Curve& hz, const Curve& amp) {
  sweep(out, at, length, hz, amp);
  sweep(out, at, length, [hz](float t) { return 2.0f * hz(t); }, [amp](float t) { return 0.25f * amp(t); });
}

// A short high squeak, as a rat gives.
void squeak(Track& out, double at, float hz, float length, float gain) {
  peep(out, at, length, path({{0.0f, hz}, {length * 0.4f, hz * 1.25f}, {length, hz * 1.05f}}),
       [=](float t) { return gain * ramp(t, 0.005f, 0.02f, length); });
}

Track click() {
  Track t = clip(0.06);
  noise_band(t, 0.0, 0.03, level(3500.0f), 2.0f, [](float s) { return 2.0f * perc(s, 0.0005f, 0.004f); }, 11);
  sweep(t, 0.0, 0.05, level(1800.0f), [](float s) { return 0.6f * perc(s, 0.0005f, 0.008f); });
  return t;
}

// A bright arpeggio up a major chord, the top note ringing.
Track success() {
  Track t = clip(1.0);
  const float notes[] = {72, 76, 79, 84};
  for (int i = 0; i < 4; ++i) {
    float hz = note_hz(notes[i]);
    float decay = i == 3 ? 0.35f : 0.15f;
    fm(t, 0.09 * i, 0.95 - 0.09 * i, level(hz), 2.0f, [](float s) { return 1.8f * perc(s, 0.002f, 0.08f); },
       [decay](float s) { return perc(s, 0.003f, decay); });
  }
  bell(t, 0.27, note_hz(96), {{1.0f, 0.15f, 0.2f}, {2.76f, 0.05f, 0.08f}}, 1.0f);
  return t;
}

// Four falling brassy notes, the last one sagging with vibrato.
Track fail() {
  Track t = clip(1.05);
  const float notes[] = {67, 66, 65, 64};
  for (int i = 0; i < 4; ++i) {
    float length = i == 3 ? 0.45f : 0.19f;
    float hz = note_hz(notes[i]);
    bool last = i == 3;
    VoiceShape v{.pitch = [hz, last](float s) {
                   return hz * (last ? 1.0f + 0.012f * std::sin(kTau * 6.0f * s) - 0.02f * s : 1.0f);
                 },
                 .amp = [length](float s) { return ramp(s, 0.02f, 0.06f, length); },
                 .formants = {{400, 700, 200, 1.0f}, {900, 1300, 300, 0.6f}, {2500, 2500, 500, 0.15f}},
                 .mouth = [length](float s) { return std::fmin(1.0f, s / (0.6f * length)); },
                 .tilt = 0.4f,
                 .seed = static_cast<uint64_t>(20 + i)};
    voice(t, 0.2 * i, length, v);
  }
  return t;
}

Track bite() {
  Track t = clip(0.25);
  snap(t, 0.0, 1.0f, 31);
  noise_band(t, 0.06, 0.08, level(1800.0f), 3.0f, [](float s) { return 1.2f * perc(s, 0.001f, 0.02f); }, 32);
  return t;
}

// A claw swipe: a rising whoosh with three scratches.
Track claw_attack() {
  Track t = clip(0.5);
  noise_band(t, 0.0, 0.42, glide(500.0f, 3500.0f, 0.3f), 1.2f,
             [](float s) { return 1.5f * std::sin(3.14159265f * std::fmin(s / 0.4f, 1.0f)); }, 41);
  for (int i = 0; i < 3; ++i)
    noise_band(t, 0.12 + 0.05 * i, 0.05, level(5000.0f - 600.0f * i), 4.0f,
               [](float s) { return 2.5f * perc(s, 0.001f, 0.012f); }, 42 + i);
  sweep(t, 0.05, 0.3, glide(220.0f, 90.0f, 0.3f), [](float s) { return 0.2f * ramp(s, 0.1f, 0.15f, 0.3f); });
  return t;
}

// The cat in pain: a sharp rising "mrrow" that drops away.
Track hurt() {
  Track t = clip(0.42);
  VoiceShape v{.pitch = path({{0.0f, 600.0f}, {0.05f, 950.0f}, {0.38f, 480.0f}}),
               .amp = rasp([](float s) { return ramp(s, 0.01f, 0.12f, 0.4f); }, 45.0f, 0.3f),
               .formants = {{700, 950, 180, 1.0f}, {1100, 1800, 300, 0.7f}, {2900, 2900, 500, 0.25f}},
               .mouth = path({{0.0f, 1.0f}, {0.15f, 1.0f}, {0.38f, 0.2f}}),
               .jitter = 0.05f,
               .tilt = 0.3f,
               .seed = 51};
  voice(t, 0.0, 0.4, v);
  return t;
}

// "Mee-ow": the mouth opens from a closed m through ee to ah, closing to ow,
// the pitch rising then falling.
Track meow() {
  Track t = clip(0.7);
  VoiceShape v{.pitch = path({{0.0f, 540.0f}, {0.25f, 760.0f}, {0.66f, 470.0f}}),
               .amp = [](float s) { return (0.35f + 0.65f * std::fmin(1.0f, s / 0.08f)) * ramp(s, 0.03f, 0.18f, 0.66f); },
               .formants = {{350, 900, 150, 1.0f}, {2300, 1400, 250, 0.6f}, {3200, 2800, 400, 0.3f}},
               .mouth = path({{0.0f, 0.0f}, {0.2f, 1.0f}, {0.4f, 1.0f}, {0.66f, 0.35f}}),
               .jitter = 0.02f,
               .tilt = 0.6f,
               .seed = 61};
  voice(t, 0.0, 0.66, v);
  return t;
}

// Three chews, each a cluster of crackles over a soft chomp.
Track eat() {
  Track t = clip(0.6);
  Noise r(71);
  for (int chew = 0; chew < 3; ++chew) {
    double at = 0.2 * chew;
    sweep(t, at, 0.1, glide(130.0f, 70.0f, 0.06f), [](float s) { return 0.3f * perc(s, 0.003f, 0.03f); });
    for (int i = 0; i < 9; ++i) {
      float decay = r.range(0.003f, 0.012f);
      float gain = r.range(1.0f, 3.0f);
      // One draw a line: argument order is unspecified, and the file must not depend on the compiler.
      float width = r.range(1.5f, 4.0f);
      float centre = r.range(1500.0f, 5000.0f);
      double start = at + r.range(0.0f, 0.09f);
      noise_band(t, start, 0.06, level(centre), width, [=](float s) { return gain * perc(s, 0.0005f, decay); },
                 100 + chew * 10 + i);
    }
  }
  return t;
}

// Lapping: four laps, each a rising bubble pair and a wet splash.
Track drink() {
  Track t = clip(0.8);
  Noise r(81);
  for (int lap = 0; lap < 4; ++lap) {
    double at = 0.2 * lap + r.range(0.0f, 0.02f);
    float base = r.range(450.0f, 600.0f);
    sweep(t, at, 0.08, glide(base, base * 2.8f, 0.05f), [](float s) { return perc(s, 0.002f, 0.025f); });
    sweep(t, at + 0.03, 0.06, glide(base * 1.6f, base * 4.0f, 0.04f),
          [](float s) { return 0.5f * perc(s, 0.002f, 0.018f); });
    noise_band(t, at, 0.06, level(1200.0f), 1.0f, [](float s) { return 0.5f * perc(s, 0.002f, 0.02f); },
               200 + lap);
  }
  return t;
}

// Two struck metal notes, a fourth apart.
Track coin() {
  Track t = clip(0.6);
  const std::vector<Partial> metal = {{1.0f, 1.0f, 0.3f}, {2.76f, 0.4f, 0.12f}, {5.4f, 0.2f, 0.06f}, {8.93f, 0.1f, 0.04f}};
  bell(t, 0.0, note_hz(83), metal, 0.7f);
  bell(t, 0.08, note_hz(88), metal, 1.0f);
  return t;
}

// A quick rising two-step bloop over a soft pop.
Track pickup() {
  Track t = clip(0.35);
  fm(t, 0.0, 0.14, glide(300.0f, 900.0f, 0.12f), 1.0f, [](float s) { return 1.2f * perc(s, 0.003f, 0.06f); },
     [](float s) { return perc(s, 0.003f, 0.06f); });
  fm(t, 0.1, 0.24, glide(600.0f, 1300.0f, 0.1f), 1.0f, [](float s) { return 1.0f * perc(s, 0.003f, 0.06f); },
     [](float s) { return 0.9f * perc(s, 0.003f, 0.07f); });
  sweep(t, 0.0, 0.05, glide(150.0f, 60.0f, 0.03f), [](float s) { return 0.3f * perc(s, 0.001f, 0.015f); });
  return t;
}

// A low, rough rumble from the throat.
void growl_into(Track& t, double at, float length, float hz, float brightness, uint64_t seed) {
  VoiceShape v{.pitch = level(hz),
               .amp = rasp([length](float s) { return ramp(s, 0.08f, 0.15f, length); }, 23.0f, 0.45f),
               .formants = {{400, 400 * brightness, 200, 1.0f}, {900, 900 * brightness, 300, 0.6f},
                            {2400, 2400 * brightness, 500, 0.15f}},
               .mouth = level(1.0f),
               .jitter = 0.15f,
               .tilt = 0.3f,
               .seed = seed};
  voice(t, at, length, v);
  noise_band(t, at, length, level(600.0f * brightness), 0.8f,
             [length](float s) { return 0.25f * ramp(s, 0.08f, 0.15f, length); }, seed + 1);
}

Track growl() {
  Track t = clip(0.8);
  growl_into(t, 0.0, 0.78f, 85.0f, 1.0f, 121);
  return t;
}

// A harsh squawk: bright, nasal, rasping.
void squawk(Track& t, double at, float length, float hz, uint64_t seed) {
  VoiceShape v{.pitch = path({{0.0f, hz * 0.6f}, {0.04f, hz * 1.1f}, {length * 0.75f, hz * 0.9f}, {length, hz * 0.7f}}),
               .amp = rasp([length](float s) { return ramp(s, 0.005f, 0.05f, length); }, 60.0f, 0.5f),
               .formants = {{1000, 1100, 250, 1.0f}, {2300, 2300, 350, 0.8f}, {3500, 3500, 400, 0.4f}},
               .mouth = level(1.0f),
               .jitter = 0.08f,
               .tilt = 0.2f,
               .seed = seed};
  voice(t, at, length, v);
  // Breath forced through the beak.
  noise_band(t, at, length, level(2200.0f), 1.2f,
             rasp([length](float s) { return 0.6f * ramp(s, 0.005f, 0.05f, length); }, 60.0f, 0.5f), seed + 100);
}

Track hen_hurt() {
  Track t = clip(0.52);
  squawk(t, 0.0, 0.32f, 1000.0f, 131);
  squawk(t, 0.36, 0.14f, 1150.0f, 132);
  return t;
}

// Two pecks, then a cluck.
Track hen_strike() {
  Track t = clip(0.34);
  peck(t, 0.0, 1800.0f, 1.0f, 141);
  peck(t, 0.12, 1700.0f, 0.9f, 142);
  VoiceShape cluck{.pitch = path({{0.0f, 420.0f}, {0.1f, 340.0f}}),
                   .amp = [](float s) { return 0.6f * ramp(s, 0.005f, 0.04f, 0.1f); },
                   .formants = {{700, 700, 200, 1.0f}, {1600, 1600, 300, 0.5f}},
                   .tilt = 0.4f,
                   .seed = 143};
  voice(t, 0.22, 0.1, cluck);
  return t;
}

// "Cheep cheep": two high falling peeps.
Track chick_hurt() {
  Track t = clip(0.4);
  for (int i = 0; i < 2; ++i) {
    float hz = 3200.0f + 300.0f * i;
    peep(t, 0.2 * i, 0.13, path({{0.0f, hz}, {0.03f, hz * 1.3f}, {0.13f, hz * 0.92f}}),
         [](float s) { return ramp(s, 0.01f, 0.04f, 0.13f); });
  }
  return t;
}

Track chick_strike() {
  Track t = clip(0.2);
  peck(t, 0.0, 2600.0f, 0.8f, 151);
  peep(t, 0.07, 0.08, glide(3800.0f, 3300.0f, 0.08f), [](float s) { return 0.7f * ramp(s, 0.008f, 0.03f, 0.08f); });
  return t;
}

// A thin, wavering squeal with breath in it.
Track rabbit_hurt() {
  Track t = clip(0.45);
  Curve base = path({{0.0f, 900.0f}, {0.05f, 1400.0f}, {0.4f, 1100.0f}});
  VoiceShape v{.pitch = [base](float s) { return base(s) * (1.0f + 0.03f * std::sin(kTau * 12.0f * s)); },
               .amp = [](float s) { return ramp(s, 0.02f, 0.12f, 0.42f); },
               .formants = {{1500, 1500, 400, 1.0f}, {3000, 3000, 600, 0.5f}},
               .jitter = 0.05f,
               .tilt = 0.3f,
               .seed = 161};
  voice(t, 0.0, 0.42, v);
  noise_band(t, 0.0, 0.42, level(3000.0f), 1.0f, [](float s) { return 0.4f * ramp(s, 0.02f, 0.12f, 0.42f); }, 162);
  return t;
}

// Two hind-foot thumps on the ground.
Track rabbit_strike() {
  Track t = clip(0.34);
  for (int i = 0; i < 2; ++i) {
    sweep(t, 0.16 * i, 0.16, glide(110.0f, 45.0f, 0.1f), [](float s) { return perc(s, 0.002f, 0.05f); });
    noise_band(t, 0.16 * i, 0.05, level(300.0f), 0.7f, [](float s) { return 1.5f * perc(s, 0.001f, 0.015f); },
               171 + i);
  }
  return t;
}

Track rat_hurt() {
  Track t = clip(0.28);
  for (int i = 0; i < 3; ++i) squeak(t, 0.09 * i, 2800.0f + 200.0f * (i % 2), 0.07f, 1.0f - 0.15f * i);
  return t;
}

// Chattering teeth, a squeak and a nip.
Track rat_strike() {
  Track t = clip(0.38);
  for (int i = 0; i < 8; ++i)
    noise_band(t, 0.035 * i, 0.02, level(4000.0f), 4.0f,
               [i](float s) { return (2.5f - 0.2f * i) * perc(s, 0.0003f, 0.004f); }, 181 + i);
  squeak(t, 0.2, 3200.0f, 0.06f, 0.8f);
  snap(t, 0.27, 0.6f, 189);
  return t;
}

// A clicking hiss.
Track spider_hurt() {
  Track t = clip(0.36);
  noise_band(t, 0.0, 0.34, level(6000.0f), 0.8f,
             rasp([](float s) { return 1.2f * ramp(s, 0.02f, 0.1f, 0.34f); }, 40.0f, 0.8f), 191);
  for (int i = 0; i < 5; ++i)
    noise_band(t, 0.06 * i, 0.02, level(2500.0f), 5.0f, [](float s) { return 1.5f * perc(s, 0.0003f, 0.003f); },
               192 + i);
  return t;
}

// A rising hiss, then the fangs' clack.
Track spider_strike() {
  Track t = clip(0.4);
  noise_band(t, 0.0, 0.26, glide(3000.0f, 7000.0f, 0.25f), 1.0f,
             [](float s) { return 1.2f * ramp(s, 0.2f, 0.03f, 0.26f); }, 201);
  noise_band(t, 0.25, 0.05, level(1500.0f), 5.0f, [](float s) { return 3.0f * perc(s, 0.0005f, 0.01f); }, 202);
  sweep(t, 0.25, 0.04, level(900.0f), [](float s) { return 0.5f * perc(s, 0.0005f, 0.008f); });
  return t;
}

// A dog-like yelp: a quick rise and a fall.
void yelp(Track& t, double at, float length, float hz, uint64_t seed) {
  VoiceShape v{.pitch = path({{0.0f, hz * 0.6f}, {0.04f, hz}, {length, hz * 0.5f}}),
               .amp = [length](float s) { return ramp(s, 0.005f, 0.08f, length); },
               .formants = {{800, 800, 250, 1.0f}, {1800, 1800, 400, 0.6f}, {3000, 3000, 500, 0.3f}},
               .jitter = 0.04f,
               .tilt = 0.4f,
               .seed = seed};
  voice(t, at, length, v);
}

Track wolf_hurt() {
  Track t = clip(0.55);
  yelp(t, 0.0, 0.2f, 1150.0f, 211);
  yelp(t, 0.26, 0.26f, 950.0f, 212);
  return t;
}

// A snarl with bared teeth, then the jaws.
Track wolf_strike() {
  Track t = clip(0.6);
  growl_into(t, 0.0, 0.4f, 110.0f, 1.5f, 221);
  snap(t, 0.38, 1.0f, 223);
  return t;
}

// Foxes: higher, thinner yelps than a wolf's, and a short snarl and snap.
Track fox_hurt() {
  Track t = clip(0.45);
  yelp(t, 0.0, 0.16f, 1500.0f, 231);
  yelp(t, 0.21, 0.2f, 1300.0f, 232);
  return t;
}

Track fox_strike() {
  Track t = clip(0.45);
  growl_into(t, 0.0, 0.28f, 150.0f, 1.8f, 241);
  snap(t, 0.27, 0.9f, 243);
  return t;
}

// A goose's honk: a nasal, buzzing voice that rises and sags.
void honk(Track& t, double at, float length, float hz, uint64_t seed) {
  VoiceShape v{.pitch = path({{0.0f, hz * 0.9f}, {0.04f, hz}, {length, hz * 0.85f}}),
               .amp = rasp([length](float s) { return ramp(s, 0.01f, 0.05f, length); }, 70.0f, 0.4f),
               .formants = {{900, 900, 220, 1.0f}, {1500, 1500, 300, 0.8f}, {2600, 2600, 500, 0.4f}},
               .jitter = 0.03f,
               .tilt = 0.2f,
               .seed = seed};
  voice(t, at, length, v);
}

Track goose_hurt() {
  Track t = clip(0.5);
  squawk(t, 0.0, 0.22f, 700.0f, 251);
  squawk(t, 0.26, 0.2f, 620.0f, 252);
  return t;
}

// Two honks, then the bill's peck.
Track goose_strike() {
  Track t = clip(0.5);
  honk(t, 0.0, 0.16f, 380.0f, 261);
  honk(t, 0.2, 0.18f, 350.0f, 262);
  peck(t, 0.41, 1400.0f, 1.0f, 263);
  return t;
}

Track mouse_hurt() {
  Track t = clip(0.22);
  for (int i = 0; i < 2; ++i) squeak(t, 0.1 * i, 3800.0f + 300.0f * i, 0.06f, 1.0f - 0.2f * i);
  return t;
}

// The special attack's claws showing: a quick bright swish.
Track swipe() {
  Track t = clip(0.3);
  noise_band(t, 0.0, 0.24, glide(1500.0f, 6000.0f, 0.2f), 1.5f,
             [](float s) { return 1.5f * std::sin(3.14159265f * std::fmin(s / 0.24f, 1.0f)); }, 271);
  noise_band(t, 0.16, 0.04, level(5500.0f), 4.0f, [](float s) { return 2.0f * perc(s, 0.001f, 0.01f); }, 272);
  return t;
}

// The cat sniffing flowers: three short breaths in through the nose.
Track sniff() {
  Track t = clip(0.4);
  for (int i = 0; i < 3; ++i)
    noise_band(t, 0.12 * i, 0.09, glide(1800.0f, 2600.0f, 0.09f), 1.2f,
               [](float s) { return 1.4f * ramp(s, 0.02f, 0.04f, 0.09f); }, 281 + i);
  return t;
}

struct Recipe {
  const char* name;
  Track (*make)();
  float peak = kPeak;
};

// The order of new entries in assets.json.
constexpr Recipe kRecipes[] = {
    {"click", click},
    {"success", success},
    {"fail", fail, kVoicePeak},
    {"bite", bite},
    {"claw_attack", claw_attack},
    {"hurt", hurt, kVoicePeak},
    {"meow", meow, kVoicePeak},
    {"eat", eat},
    {"drink", drink},
    {"coin", coin},
    {"pickup", pickup},
    {"growl", growl},
    {"hen_hurt", hen_hurt, kVoicePeak},
    {"hen_strike", hen_strike},
    {"chick_hurt", chick_hurt, kCryPeak},
    {"chick_strike", chick_strike},
    {"rabbit_hurt", rabbit_hurt, kVoicePeak},
    {"rabbit_strike", rabbit_strike},
    {"rat_hurt", rat_hurt, kCryPeak},
    {"rat_strike", rat_strike},
    {"spider_hurt", spider_hurt},
    {"spider_strike", spider_strike},
    {"wolf_hurt", wolf_hurt, kVoicePeak},
    {"wolf_strike", wolf_strike},
    {"fox_hurt", fox_hurt, kVoicePeak},
    {"fox_strike", fox_strike},
    {"goose_hurt", goose_hurt, kVoicePeak},
    {"goose_strike", goose_strike},
    {"mouse_hurt", mouse_hurt, kCryPeak},
    {"swipe", swipe},
    {"sniff", sniff},
};

}  // namespace

std::vector<Sound> make_effects() {
  std::vector<Sound> out;
  for (const Recipe& r : kRecipes) {
    Track t = r.make();
    finish(t, r.peak);
    out.push_back({r.name, t.rate, 1, std::move(t.s), false});
  }
  return out;
}

}  // namespace pq::sound
