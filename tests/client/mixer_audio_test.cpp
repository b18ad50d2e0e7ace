#include "platform/audio/mixer_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

#include "game/core/keys.h"
#include "game/menus/main_menu.h"
#include "platform/base/log.h"
#include "test_world.h"

namespace pq {
namespace {

// Plays every audio clip the game ships on one of SDL's silent drivers, the
// music streamed and looping; returns how many started.
int play_every_clip(test::TestWorld& w, MixerAudio& mixer) {
  int started = 0;
  for (const auto& [name, asset] : w.content.assets().entries()) {
    if (asset.kind != AssetKind::AudioClip) continue;
    SCOPED_TRACE(name);
    bool music = asset.data.value("stream", false);
    VoiceId v = mixer.start({"Hub", name, 1.0f, 1.0f, music, !music, 0.0});
    EXPECT_NE(v, 0u);
    if (music) {
      EXPECT_EQ(mixer.music_voice(), v);
    }
    started += v != 0;
  }
  return started;
}

// The dummy driver: a real mixer with no sound card.
TEST(MixerAudioTest, PlaysEveryShippedClipOnTheDummyDriver) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  test::TestWorld w(PQ_CONTENT_DIR);
  MixerAudio mixer(w.content, w.log);
  ASSERT_TRUE(mixer.open());
  EXPECT_GT(play_every_clip(w, mixer), 20);
  EXPECT_TRUE(w.log.lines().empty()) << w.log.lines().front();
}

// The disk driver writes what the mixer plays to a file: sound comes out.
TEST(MixerAudioTest, PlaysEveryShippedClipOnTheDiskDriver) {
  std::filesystem::path out = std::filesystem::temp_directory_path() / ("pq_mixer_disk_" + std::to_string(getpid()) + ".raw");
  std::filesystem::remove(out);
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
  {
    test::TestWorld w(PQ_CONTENT_DIR);
    MixerAudio mixer(w.content, w.log);
    ASSERT_TRUE(mixer.open());
    EXPECT_GT(play_every_clip(w, mixer), 20);
    SDL_Delay(300);
    EXPECT_TRUE(w.log.lines().empty()) << w.log.lines().front();
  }
  unsetenv("SDL_DISKAUDIOFILE");
  std::ifstream in(out, std::ios::binary);
  std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
  ASSERT_GT(bytes.size(), 4096u);
  size_t loud = 0;
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    int16_t s = static_cast<int16_t>(static_cast<uint8_t>(bytes[i]) | (static_cast<uint8_t>(bytes[i + 1]) << 8));
    loud += std::abs(s) > 1000;
  }
  EXPECT_GT(loud, bytes.size() / 100) << "the mixer wrote near silence";
  std::filesystem::remove(out);
}

// Volumes are the sound's times the source's; stopping the music halts its
// stream; a clip without a file is logged once and stays silent.
TEST(MixerAudioTest, VolumesStopsAndClipsWithoutAFile) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  test::TestWorld w(PQ_CONTENT_DIR);
  w.content.assets().add({"nofile", AssetKind::AudioClip, {{"length", 0.5}}});
  MixerAudio mixer(w.content, w.log);
  ASSERT_TRUE(mixer.open());

  VoiceId music = mixer.start({"Music", "music", 1.0f, 0.5f, true, false, 0.0});
  ASSERT_NE(music, 0u);
  EXPECT_EQ(mixer.music_voice(), music);
  EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 2);
  VoiceId meow = mixer.start({"Cat", "meow", 0.5f, 0.5f, false, true, 0.0});
  ASSERT_NE(meow, 0u);
  mixer.stop(meow);
  EXPECT_EQ(mixer.music_voice(), music);  // an effect's stop leaves the music alone
  mixer.stop(music);
  EXPECT_EQ(mixer.music_voice(), 0u);
  EXPECT_FALSE(Mix_PlayingMusic());
  mixer.stop(music);  // again: ignored
  mixer.stop(999);    // never made: ignored
  // Started again after a stop, as the music switch does.
  VoiceId again = mixer.start({"Music", "music", 1.0f, 1.0f, true, false, 0.0});
  EXPECT_NE(again, music);
  EXPECT_EQ(mixer.music_voice(), again);
  EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME);
  EXPECT_TRUE(w.log.lines().empty());

  EXPECT_EQ(mixer.start({"Cat", "nofile", 1.0f, 1.0f, false, true, 0.0}), 0u);
  EXPECT_EQ(mixer.start({"Cat", "nofile", 1.0f, 1.0f, false, true, 0.0}), 0u);
  ASSERT_EQ(w.log.lines().size(), 1u);
  EXPECT_NE(w.log.lines()[0].find("\"nofile\""), std::string::npos);
}

// The menu's switches as a player uses them, heard through the mixer: the
// music streams while "Music" reads 0 and stops at 1; the click plays only
// while "Sound" reads 0.
TEST(MixerAudioTest, TheMenuSwitchesDriveTheMixer) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  // Declared before the world, so the world and its sources go first.
  Log mixer_log;
  Content content(PQ_CONTENT_DIR);
  ASSERT_TRUE(content.load(mixer_log));
  MixerAudio mixer(content, mixer_log);
  ASSERT_TRUE(mixer.open());
  test::TestWorld w(PQ_CONTENT_DIR);
  w.world->set_service<AudioBackend>(&mixer);
  ASSERT_TRUE(w.world->scenes().load_now("MainMenu"));
  w.frames(2);
  EXPECT_NE(mixer.music_voice(), 0u);

  w.store.set_int(keys::Music, 1);
  w.frames(2);
  EXPECT_EQ(mixer.music_voice(), 0u);
  EXPECT_FALSE(Mix_PlayingMusic());
  w.store.set_int(keys::Music, 0);
  w.frames(2);
  EXPECT_NE(mixer.music_voice(), 0u);

  MainMenu* menu = w.world->find_object_of_type<MainMenu>();
  ASSERT_NE(menu, nullptr);
  Mix_HaltChannel(-1);
  w.store.set_int(keys::Sound, 1);
  menu->ButtonClickSound();
  EXPECT_EQ(Mix_Playing(-1), 0);
  w.store.set_int(keys::Sound, 0);
  menu->ButtonClickSound();
  EXPECT_EQ(Mix_Playing(-1), 1);
  EXPECT_TRUE(mixer_log.lines().empty()) << mixer_log.lines().front();
}

}  // namespace
}  // namespace pq
