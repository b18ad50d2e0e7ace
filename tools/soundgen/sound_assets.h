#pragma once
// Every sound the game ships, as the generator makes it, and the audio clip
// entries of content/assets.json that point at them.

#include <cstddef>
#include <string>
#include <vector>

namespace pq::sound {

inline constexpr int kEffectRate = 22050;
inline constexpr int kMusicRate = 32000;

struct Sound {
  std::string name;  // the audio clip asset; its file is sounds/<name>.ogg
  int rate = kEffectRate;
  int channels = 1;
  std::vector<float> samples;  // interleaved, within -1..1
  bool stream = false;         // music: the client streams it instead of loading it whole

  size_t frames() const { return samples.size() / static_cast<size_t>(channels); }
  double seconds() const { return static_cast<double>(frames()) / rate; }
  std::string file() const { return "sounds/" + name + ".ogg"; }
};

// The effects, mono at kEffectRate (effects.cpp).
std::vector<Sound> make_effects();
// The one music theme, stereo at kMusicRate, a seamless loop (music.cpp).
Sound make_music();
// Effects then music: everything content/sounds holds.
std::vector<Sound> make_sounds();

// The clip's length as assets.json keeps it (seconds, to 0.1 ms).
double asset_length(const Sound& sound);

// `assets_json` (the text of content/assets.json) with every sound's entry
// given its "length", "file" and, for music, "stream"; a sound without an
// entry gets one after the last audio clip. Other entries are kept as they
// are. Throws nlohmann::json::exception on text that is not JSON, and
// std::runtime_error when another kind of asset already has a sound's name.
std::string update_assets(const std::string& assets_json, const std::vector<Sound>& sounds);

}  // namespace pq::sound
