// The shipped sounds as a player hears them: every clip asset has a file that
// decodes, is neither silent nor clipped and is as long as assets.json says;
// the music loops without a jump; the files are exactly what the generator
// makes; every creature kind has its own cries.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <cmath>
#include <fstream>
#include <iterator>
#include <set>

#include <unistd.h>

#include "platform/runtime/content.h"
#include "platform/base/log.h"
#include "sim/sim_run.h"
#include "soundgen/sound_assets.h"
#include "soundgen/vorbis_file.h"

namespace pq {
namespace {

namespace fs = std::filesystem;
using sound::Decoded;

std::vector<uint8_t> read_bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

uint64_t hash_samples(const std::vector<float>& samples) {
  uint64_t h = 1469598103934665603ull;  // FNV-1a over the bits
  for (float x : samples) {
    uint32_t bits;
    std::memcpy(&bits, &x, 4);
    for (int i = 0; i < 4; ++i) h = (h ^ ((bits >> (8 * i)) & 0xff)) * 1099511628211ull;
  }
  return h;
}

struct SceneObject {
  std::string scene;
  nlohmann::json object;
};

// Every object of every shipped scene, children included.
std::vector<SceneObject> scene_objects(const Content& content) {
  std::vector<SceneObject> out;
  for (const auto& scene : content.scene_names()) {
    std::string error;
    auto doc = Content::read_json(content.scene_file(scene), error);
    EXPECT_TRUE(doc) << error;
    if (!doc) continue;
    std::vector<nlohmann::json> todo((*doc)["objects"].begin(), (*doc)["objects"].end());
    while (!todo.empty()) {
      nlohmann::json o = std::move(todo.back());
      todo.pop_back();
      for (const auto& ch : o.value("children", nlohmann::json::array())) todo.push_back(ch);
      out.push_back({scene, std::move(o)});
    }
  }
  return out;
}

const nlohmann::json* component(const nlohmann::json& object, const std::string& type) {
  auto list = object.find("components");
  if (list == object.end() || !list->is_array()) return nullptr;
  for (const auto& c : *list)
    if (c.value("type", "") == type) return &c;
  return nullptr;
}

struct ShippedClip {
  std::string name;
  nlohmann::json asset;
  Decoded decoded;
};

// Every audio clip asset of the shipped content with its decoded file;
// a clip whose file is missing or does not decode fails here.
std::vector<ShippedClip> shipped_clips() {
  Log log;
  log.set_echo(false);
  Content content(PQ_CONTENT_DIR);
  EXPECT_TRUE(content.load(log));
  std::vector<ShippedClip> out;
  for (const auto& [name, entry] : content.assets().entries()) {
    if (entry.kind != AssetKind::AudioClip) continue;
    ShippedClip clip{name, entry.data, {}};
    std::string file = entry.data.value("file", "");
    std::string error;
    if (file.empty())
      ADD_FAILURE() << name << ": no \"file\"";
    else if (!sound::decode_ogg(read_bytes(content.root() / file), clip.decoded, error))
      ADD_FAILURE() << name << ": " << file << ": " << error;
    out.push_back(std::move(clip));
  }
  return out;
}

TEST(ShippedSoundsTest, EveryClipDecodesAudiblyUnclippedAtItsLength) {
  std::vector<ShippedClip> clips = shipped_clips();
  ASSERT_FALSE(clips.empty());
  for (const ShippedClip& c : clips) {
    SCOPED_TRACE(c.name);
    const Decoded& d = c.decoded;
    ASSERT_GT(d.frames(), 0u);
    bool music = c.asset.value("stream", false);
    EXPECT_EQ(d.channels, music ? 2 : 1);
    EXPECT_EQ(d.rate, music ? sound::kMusicRate : sound::kEffectRate);
    // The length the headless build counts with is the length heard.
    double seconds = static_cast<double>(d.frames()) / d.rate;
    EXPECT_NEAR(c.asset.value("length", 0.0), seconds, 0.0005);
    sound::Levels l = sound::levels(d.samples);
    EXPECT_GT(l.rms, 0.03) << "quieter than -30 dBFS";
    EXPECT_GT(l.peak, 0.3);
    EXPECT_LT(l.peak, 0.98) << "at the edge of clipping";
  }
}

// The music is long, stereo and a loop: its last samples run on into its first
// with no bigger step than the music usually takes.
TEST(ShippedSoundsTest, MusicLoopsWithoutAJumpAtTheSeam) {
  std::vector<ShippedClip> clips = shipped_clips();
  auto music = std::find_if(clips.begin(), clips.end(), [](const auto& c) { return c.name == "music"; });
  ASSERT_NE(music, clips.end());
  EXPECT_EQ(music->asset.value("stream", false), true);
  const Decoded& d = music->decoded;
  ASSERT_EQ(d.channels, 2);
  EXPECT_GE(d.frames(), static_cast<size_t>(60 * d.rate));
  size_t n = d.frames();
  auto at = [&](size_t frame, int channel) { return d.samples[frame * 2 + channel]; };
  for (int ch = 0; ch < 2; ++ch) {
    SCOPED_TRACE(ch);
    // Looped, sample n - 1 comes right before sample 0. The step between them
    // is within the upper quartile of the music's steps, which a join at a
    // random point of the music exceeds nine times in ten.
    std::vector<float> steps;
    for (size_t i = 1; i < n; ++i) steps.push_back(std::fabs(at(i, ch) - at(i - 1, ch)));
    auto quartile = steps.begin() + static_cast<long>(steps.size() * 3 / 4);
    std::nth_element(steps.begin(), quartile, steps.end());
    EXPECT_LE(std::fabs(at(0, ch) - at(n - 1, ch)), *quartile);
  }
}

// Only the looping music streams; every source that loops plays it.
TEST(ShippedSoundsTest, LoopingSourcesPlayTheStreamedMusic) {
  Log log;
  Content content(PQ_CONTENT_DIR);
  ASSERT_TRUE(content.load(log));
  int music_sources = 0;
  for (const SceneObject& so : scene_objects(content)) {
    for (const auto& c : so.object.value("components", nlohmann::json::array())) {
      if (c.value("type", "") != "AudioSource") continue;
      const nlohmann::json f = c.value("fields", nlohmann::json::object());
      if (!f.value("loop", false)) continue;
      SCOPED_TRACE(so.scene + ": " + so.object.value("name", ""));
      const AssetEntry* clip = content.assets().find(f.value("clip", ""));
      ASSERT_NE(clip, nullptr);
      EXPECT_EQ(clip->data.value("stream", false), true);
      ++music_sources;
    }
  }
  EXPECT_GT(music_sources, 0);
}

// The files are the generator's, byte for byte (a file renamed by hand keeps
// the old name's serial number and title); their samples are the generator's
// samples; assets.json holds its lengths; no file is left over.
TEST(ShippedSoundsTest, FilesAreWhatTheGeneratorMakes) {
  std::vector<sound::Sound> made = sound::make_sounds();
  fs::path root = PQ_CONTENT_DIR;
  std::set<fs::path> files;
  for (const sound::Sound& s : made) {
    SCOPED_TRACE(s.name);
    files.insert(root / s.file());
    std::vector<uint8_t> encoded = sound::encode_ogg(s), shipped_bytes = read_bytes(root / s.file());
    Decoded fresh, shipped;
    std::string error;
    ASSERT_TRUE(sound::decode_ogg(encoded, fresh, error)) << error;
    ASSERT_TRUE(sound::decode_ogg(shipped_bytes, shipped, error)) << error;
    EXPECT_EQ(fresh.frames(), s.frames());
    bool same_samples = hash_samples(fresh.samples) == hash_samples(shipped.samples);
    EXPECT_TRUE(same_samples) << "other samples: regenerate with scripts/make-sounds.sh";
    EXPECT_TRUE(encoded == shipped_bytes)
        << (same_samples ? "same samples, other headers" : "other bytes") << ": regenerate with scripts/make-sounds.sh";
  }
  for (const auto& entry : fs::directory_iterator(root / "sounds"))
    EXPECT_TRUE(files.count(entry.path())) << entry.path() << " is not made by the generator";
  std::vector<uint8_t> assets = read_bytes(root / "assets.json");
  std::string text(assets.begin(), assets.end());
  EXPECT_EQ(sound::update_assets(text, made), text) << "regenerate with scripts/make-sounds.sh";
}

// The generator's edit of assets.json: entries updated in place, a new clip
// after the last clip, other entries and key order untouched.
TEST(SoundAssetsTest, UpdatesClipEntriesAndKeepsTheRest) {
  std::string before = R"({
 "assets": [
  {
   "name": "meow",
   "kind": "audio_clip",
   "length": 2.0,
   "stream": true
  },
  {
   "name": "wall",
   "kind": "mesh",
   "zeta": 1,
   "alpha": 2
  }
 ]
})";
  sound::Sound meow{"meow", 20, 1, std::vector<float>(10, 0.1f), false};
  sound::Sound hiss{"hiss", 20, 1, std::vector<float>(5, 0.1f), false};
  std::string after = R"({
 "assets": [
  {
   "name": "meow",
   "kind": "audio_clip",
   "length": 0.5,
   "file": "sounds/meow.ogg"
  },
  {
   "name": "hiss",
   "kind": "audio_clip",
   "length": 0.25,
   "file": "sounds/hiss.ogg"
  },
  {
   "name": "wall",
   "kind": "mesh",
   "zeta": 1,
   "alpha": 2
  }
 ]
})";
  EXPECT_EQ(sound::update_assets(before, {meow, hiss}), after);
  EXPECT_EQ(sound::update_assets(after, {meow, hiss}), after);
  EXPECT_THROW(sound::update_assets("{ not json", {meow}), nlohmann::json::exception);
  sound::Sound wall{"wall", 20, 1, std::vector<float>(5, 0.1f), false};
  EXPECT_THROW(sound::update_assets(after, {wall}), std::runtime_error);
}

// Every creature has a hurt sound (and an attack sound where it strikes); each
// kind has its own, named after the kind so new creatures of a kind share them.
TEST(ShippedSoundsTest, EveryCreatureKindHasItsOwnHurtAndAttackSound) {
  const std::pair<const char*, const char*> kinds[] = {{"hen_chk", "hen"},       {"chick_chk", "chick"},
                                                       {"rabit_chk", "rabbit"},  {"rat_chk", "rat"},
                                                       {"spider_chk", "spider"}, {"wolf_chk", "wolf"}};
  Log log;
  Content content(PQ_CONTENT_DIR);
  ASSERT_TRUE(content.load(log));
  std::set<std::string> seen;
  const nlohmann::json none = nlohmann::json::object();
  for (const SceneObject& so : scene_objects(content)) {
    const nlohmann::json* health = component(so.object, "HealthBehaviour");
    const nlohmann::json* attack = component(so.object, "EnemyAttack");
    if (!health) continue;
    // Every creature cries when hurt and strikes with a sound, whatever its kind.
    std::string where = so.scene + ": " + so.object.value("name", "");
    EXPECT_NE(content.assets().find(health->value("fields", none).value("HurtSound", "")), nullptr) << where;
    if (attack) {
      EXPECT_NE(content.assets().find(attack->value("fields", none).value("AttackSound", "")), nullptr) << where;
    }
    for (const auto& [flag, kind] : kinds) {
      if (!health->value("fields", none).value(flag, false)) continue;
      SCOPED_TRACE(where);
      seen.insert(kind);
      EXPECT_EQ(health->value("fields", none).value("HurtSound", ""), std::string(kind) + "_hurt");
      if (attack) {
        EXPECT_EQ(attack->value("fields", none).value("AttackSound", ""), std::string(kind) + "_strike");
      }
    }
  }
  EXPECT_EQ(seen.size(), std::size(kinds));
  for (const auto& [flag, kind] : kinds)
    for (const char* what : {"_hurt", "_strike"}) {
      const AssetEntry* clip = content.assets().find(std::string(kind) + what);
      ASSERT_NE(clip, nullptr) << kind << what;
      EXPECT_EQ(clip->kind, AssetKind::AudioClip);
    }
}

// Headless runs only record sounds: the same run without any sound file
// records the same sounds and logs the same lines.
TEST(ShippedSoundsTest, HeadlessRunsNeverReadTheSoundFiles) {
  fs::path bare = fs::temp_directory_path() / ("pq_no_sounds_" + std::to_string(::getpid()));
  fs::remove_all(bare);
  fs::create_directories(bare);
  for (const auto& entry : fs::directory_iterator(PQ_CONTENT_DIR))
    if (entry.path().filename() != "sounds") fs::create_symlink(entry.path(), bare / entry.path().filename());
  auto run = [](const fs::path& content) {
    SimOptions o;
    o.content = content.string();
    o.scene = "MainScene";
    o.duration = 4.0;
    o.timeline = std::string(PQ_CONTENT_DIR) + "/timelines/first_meal.timeline";
    return run_sim(o);
  };
  SimResult shipped = run(PQ_CONTENT_DIR), without = run(bare);
  fs::remove_all(bare);
  ASSERT_EQ(shipped.exit_code, 0) << shipped.error;
  ASSERT_EQ(without.exit_code, 0) << without.error;
  EXPECT_FALSE(shipped.dump["sounds"].empty());
  EXPECT_EQ(shipped.dump["sounds"], without.dump["sounds"]);
  EXPECT_EQ(shipped.dump["log"], without.dump["log"]);
}

}  // namespace
}  // namespace pq
