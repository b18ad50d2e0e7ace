#pragma once
// OGG Vorbis in memory through libvorbis: encoding with a fixed stream serial
// number (so the same samples give the same bytes) and decoding for checks.

#include <cstdint>
#include <string>
#include <vector>

#include "soundgen/sound_assets.h"

namespace pq::sound {

// The sound as an OGG Vorbis file image; the serial number comes from the name.
std::vector<uint8_t> encode_ogg(const Sound& sound);

struct Decoded {
  int rate = 0;
  int channels = 0;
  std::vector<float> samples;  // interleaved
  size_t frames() const { return channels ? samples.size() / static_cast<size_t>(channels) : 0; }
};

// Loudness over the whole clip, every channel.
struct Levels {
  double rms = 0.0, peak = 0.0;
};
Levels levels(const std::vector<float>& samples);

// Decodes a file image; false, with `error` saying why, when it is not one.
bool decode_ogg(const std::vector<uint8_t>& file, Decoded& out, std::string& error);

}  // namespace pq::sound
