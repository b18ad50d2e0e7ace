// The music: one light theme of 32 bars at 120 beats a minute (64 s) for a
// plucked lead, a soft flute, bass, pad and a small kit. A small sequencer
// reads the melody and chords from text and renders every note into
// wrapping tracks, so notes ringing past the last bar sound over the first
// and the loop has no seam.

#include <cmath>
#include <sstream>
#include <string>

#include "soundgen/sound_assets.h"
#include "soundgen/synth.h"

namespace pq::sound {

namespace {

constexpr double kBeat = 0.5;  // seconds
constexpr int kBars = 32;
constexpr double kBar = 4 * kBeat;

// Pitch class of a note letter with an optional # or b, at `i` in `text`.
int pitch_class(const std::string& text, size_t& i) {
  static const int kLetters[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  int pc = kLetters[text[i] - 'A'];
  ++i;
  if (i < text.size() && text[i] == '#') ++pc, ++i;
  if (i < text.size() && text[i] == 'b') --pc, ++i;
  return pc;
}

struct Note {
  double at;      // seconds
  double length;  // seconds
  float midi;
};

// "E5:2 G5:1 -:1 ..." from bar `first_bar`: notes in eighths, "-" rests.
std::vector<Note> melody(const std::string& text, int first_bar) {
  std::vector<Note> notes;
  std::istringstream in(text);
  std::string word;
  double at = first_bar * kBar;
  while (in >> word) {
    size_t colon = word.find(':');
    double length = std::stoi(word.substr(colon + 1)) * kBeat / 2;
    if (word[0] != '-') {
      size_t i = 0;
      int pc = pitch_class(word, i);
      int octave = word[i] - '0';
      notes.push_back({at, length, static_cast<float>(12 * (octave + 1) + pc)});
    }
    at += length;
  }
  return notes;
}

struct Chord {
  double at, length;
  int root;  // pitch class
  bool minor;
};

// One word per bar; "F G" inside a bar splits it into halves.
std::vector<Chord> chords(const std::vector<std::string>& bars, int first_bar) {
  std::vector<Chord> out;
  for (size_t b = 0; b < bars.size(); ++b) {
    std::istringstream in(bars[b]);
    std::vector<std::string> names;
    for (std::string w; in >> w;) names.push_back(w);
    double length = kBar / static_cast<double>(names.size());
    for (size_t c = 0; c < names.size(); ++c) {
      size_t i = 0;
      int root = pitch_class(names[c], i);
      bool minor = i < names[c].size() && names[c][i] == 'm';
      out.push_back({(first_bar + static_cast<double>(b)) * kBar + c * length, length, (root + 12) % 12, minor});
    }
  }
  return out;
}

// Instruments: each adds one note to a track.

void pluck(Track& t, const Note& n, float gain) {
  float hz = note_hz(n.midi);
  float length = static_cast<float>(n.length) + 0.25f;
  fm(t, n.at, length, level(hz), 1.0f, [](float s) { return 0.3f + 2.0f * perc(s, 0.001f, 0.05f); },
     [=](float s) { return gain * perc(s, 0.004f, 0.35f) * ramp(s, 0.0f, 0.2f, length); });
}

void flute(Track& t, const Note& n, float gain) {
  float hz = note_hz(n.midi);
  float length = static_cast<float>(n.length) + 0.08f;
  fm(t, n.at, length, [hz](float s) { return hz * (1.0f + 0.004f * std::sin(kTau * 5.0f * s) * std::fmin(1.0f, s / 0.3f)); },
     1.0f, level(0.35f), [=](float s) { return gain * ramp(s, 0.05f, 0.1f, length); });
}

void bass(Track& t, double at, double beats, int midi, float gain) {
  float hz = note_hz(static_cast<float>(midi));
  float length = static_cast<float>(beats * kBeat);
  fm(t, at, length, level(hz), 1.0f, [](float s) { return 0.3f + 1.0f * perc(s, 0.002f, 0.08f); },
     [=](float s) { return gain * perc(s, 0.005f, 0.4f) * ramp(s, 0.0f, 0.05f, length); });
}

void pad(Track& t, const Chord& c, float detune, float gain) {
  int third = c.minor ? 3 : 4;
  for (int interval : {0, third, 7}) {
    float hz = note_hz(static_cast<float>(60 + (c.root + interval) % 12)) * detune;
    float length = static_cast<float>(c.length) + 0.4f;
    fm(t, c.at, length, level(hz), 1.0f, level(0.4f), [=](float s) { return gain * ramp(s, 0.3f, 0.45f, length); });
  }
}

void kick(Track& t, double at, float gain) {
  sweep(t, at, 0.3, [](float s) { return 45.0f + 80.0f * std::exp(-s / 0.03f); },
        [gain](float s) { return gain * perc(s, 0.002f, 0.1f); });
}

void hat(Track& t, double at, float gain, uint64_t seed) {
  noise_band(t, at, 0.1, level(8000.0f), 1.0f, [gain](float s) { return gain * perc(s, 0.001f, 0.018f); }, seed);
}

void clap(Track& t, double at, float gain, uint64_t seed) {
  noise_band(t, at, 0.25, level(1600.0f), 0.8f, [gain](float s) { return gain * perc(s, 0.001f, 0.05f); }, seed);
  noise_band(t, at, 0.12, level(5000.0f), 1.0f, [gain](float s) { return 0.6f * gain * perc(s, 0.001f, 0.025f); },
             seed + 1);
}

const char* kMelodyA[] = {
    "E5:2 G5:1 E5:1 C5:2 G4:2", "A4:1 C5:1 E5:2 D5:2 C5:2", "F5:2 E5:1 D5:1 C5:2 A4:2", "B4:2 D5:2 G5:3 -:1",
    "E5:2 G5:1 E5:1 C6:2 B5:1 A5:1", "A5:2 G5:1 E5:1 C5:3 -:1", "F5:1 E5:1 D5:2 B4:1 C5:1 D5:2", "C5:4 -:2 G4:2"};
const char* kMelodyB[] = {
    "A5:3 G5:1 F5:2 C5:2", "D5:2 G5:2 B5:3 A5:1", "G5:3 E5:1 B4:2 E5:2", "C6:3 B5:1 A5:2 E5:2",
    "F5:2 A5:2 C6:2 A5:2", "B5:2 A5:1 G5:1 D5:2 B4:2", "C5:2 E5:2 G5:2 E5:2", "D5:4 -:2 G4:2"};
const char* kMelodyC[] = {
    "E5:4 A5:4", "C6:4 A5:2 F5:2", "G5:6 E5:2", "D5:4 B4:4",
    "C5:2 E5:2 A5:4", "A5:2 C6:2 F5:4", "F5:2 E5:2 D5:2 A4:2", "B4:2 D5:2 G5:2 B5:2"};
const std::vector<std::string> kChordsA = {"C", "Am", "F", "G", "C", "Am", "F G", "C"};
const std::vector<std::string> kChordsB = {"F", "G", "Em", "Am", "F", "G", "C", "G"};
const std::vector<std::string> kChordsC = {"Am", "F", "C", "G", "Am", "F", "Dm", "G"};

std::vector<Note> section_melody(const char* const (&bars)[8], int first_bar) {
  std::string text;
  for (const char* b : bars) text += std::string(b) + " ";
  return melody(text, first_bar);
}

}  // namespace

Sound make_music() {
  double seconds = kBars * kBar;
  Track left(kMusicRate, seconds, true), right(kMusicRate, seconds, true);
  Track lead(kMusicRate, seconds, true), mid(kMusicRate, seconds, true);

  // Sections: A (pluck), B (flute), A again (flute over pluck), C (pluck, sparse).
  for (const Note& n : section_melody(kMelodyA, 0)) pluck(lead, n, 0.35f);
  for (const Note& n : section_melody(kMelodyB, 8)) flute(lead, n, 0.3f);
  for (Note n : section_melody(kMelodyA, 16)) {
    flute(lead, n, 0.28f);
    n.midi += 12;
    pluck(right, n, 0.1f);
  }
  for (const Note& n : section_melody(kMelodyC, 24)) pluck(lead, n, 0.35f);

  std::vector<Chord> all;
  const std::vector<std::string>* sections[] = {&kChordsA, &kChordsB, &kChordsA, &kChordsC};
  for (int s = 0; s < 4; ++s)
    for (const Chord& c : chords(*sections[s], 8 * s)) all.push_back(c);
  for (const Chord& c : all) {
    pad(left, c, 0.998f, 0.07f);
    pad(right, c, 1.002f, 0.07f);
    // Root on the beat, the fifth on the off-beat of beat two.
    int root = 36 + c.root;
    for (double beat = 0; beat < c.length / kBeat - 0.01; beat += 2) {
      bass(mid, c.at + beat * kBeat, 1.0, root, 0.5f);
      bass(mid, c.at + (beat + 1.5) * kBeat, 0.5, root + 7, 0.3f);
    }
  }

  uint64_t seed = 1000;
  for (int bar = 0; bar < kBars; ++bar) {
    double at = bar * kBar;
    bool sparse = bar >= 24;
    for (int beat = 0; beat < 4; ++beat) {
      double b = at + beat * kBeat;
      if (beat == 0 || (beat == 2 && !sparse)) kick(mid, b, 0.55f);
      if ((beat == 1 || beat == 3) && bar >= 8 && !sparse) clap(mid, b, 0.35f, seed += 2);
      hat(beat % 2 ? left : right, b, 0.3f, ++seed);
      if (!sparse) hat(beat % 2 ? right : left, b + kBeat / 2, 0.2f, ++seed);
    }
  }

  Sound music{"music", kMusicRate, 2, {}, true};
  music.samples.resize(2 * left.size());
  float loudest = 0.0f;
  // Echoes of the lead, a dotted eighth apart, bouncing between the sides;
  // read around the loop, so the first bar hears the last one's echoes.
  size_t n = left.size();
  size_t gap = static_cast<size_t>(0.75 * kBeat * kMusicRate);
  auto echo = [&](size_t i, size_t taps) { return lead.s[(i + n - (taps * gap) % n) % n]; };
  for (size_t i = 0; i < n; ++i) {
    // The lead a little left of centre, bass and drums in the middle.
    float l = left.s[i] + 0.6f * lead.s[i] + 0.5f * mid.s[i] + 0.1f * echo(i, 2);
    float r = right.s[i] + 0.4f * lead.s[i] + 0.5f * mid.s[i] + 0.18f * echo(i, 1) + 0.05f * echo(i, 3);
    music.samples[2 * i] = l;
    music.samples[2 * i + 1] = r;
    loudest = std::fmax(loudest, std::fmax(std::fabs(l), std::fabs(r)));
  }
  for (float& x : music.samples) x *= 0.7f / loudest;
  return music;
}

}  // namespace pq::sound
