/*
 * Collects effects and music into one list and rewrites the asset registry's JSON text to match
 * the sounds it is given. Each sound is looked up by name, its entry updated in place or inserted,
 * and the whole document is then dumped as new text.
 */
#include "soundgen/sound_assets.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace pq::sound {

std::vector<Sound> make_sounds() {
  std::vector<Sound> all = make_effects();
  all.push_back(make_music());
  return all;
}

double asset_length(const Sound& sound) {
  return std::round(sound.seconds() * 10000.0) / 10000.0;
}

std::string update_assets(const std::string& assets_json, const std::vector<Sound>& sounds) {
  // Ordered, so every entry keeps its keys where they were.
  nlohmann::ordered_json doc = nlohmann::ordered_json::parse(assets_json);
  auto& assets = doc["assets"];
  for (const Sound& sound : sounds) {
    auto entry = assets.end();
    auto last_clip = assets.end();
    // The scan goes on past a match, so a later entry of another kind with the same name still
    // throws; of several matching clips the last is updated.
    for (auto it = assets.begin(); it != assets.end(); ++it) {
      if (!it->is_object()) continue;
      bool clip = it->value("kind", "") == "audio_clip";
      if (clip) last_clip = it;
      if (it->value("name", "") != sound.name) continue;
      // Names are shared by every kind of asset; a second entry would break the registry.
      if (!clip)
        throw std::runtime_error("\"" + sound.name + "\" already names an asset of kind " +
                                 it->value("kind", "") + "; rename one of them");
      entry = it;
    }
    if (entry == assets.end()) {
      nlohmann::ordered_json made = {{"name", sound.name}, {"kind", "audio_clip"}};
      // The new entry becomes the last clip for the next sound, so added sounds keep their list
      // order.
      auto at = last_clip == assets.end() ? assets.end() : last_clip + 1;
      entry = assets.insert(at, made);
    }
    (*entry)["length"] = asset_length(sound);
    (*entry)["file"] = sound.file();
    if (sound.stream)
      (*entry)["stream"] = true;
    else
      entry->erase("stream");
  }
  return doc.dump(1);
}

}  // namespace pq::sound
