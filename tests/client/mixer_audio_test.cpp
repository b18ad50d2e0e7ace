#include "platform/audio/mixer_audio.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "test_world.h"

namespace pq {
namespace {

// Upward zero crossings of the WAV's samples: a stand-in for pitch.
int crossings(const std::vector<uint8_t>& wav) {
  int count = 0;
  int16_t last = 0;
  for (size_t i = 44; i + 1 < wav.size(); i += 2) {
    int16_t s = static_cast<int16_t>(wav[i] | (wav[i + 1] << 8));
    if (last < 0 && s >= 0) ++count;
    last = s;
  }
  return count;
}

TEST(PlaceholderToneTest, IsAWavWhosePitchAndLengthComeFromTheClip) {
  auto meow = placeholder_tone_wav("meow", 0.5f);
  ASSERT_GT(meow.size(), 44u);
  EXPECT_EQ(std::memcmp(meow.data(), "RIFF", 4), 0);
  EXPECT_EQ(std::memcmp(meow.data() + 8, "WAVE", 4), 0);
  EXPECT_EQ(meow.size(), 44u + 2u * 11025u);
  EXPECT_EQ(meow, placeholder_tone_wav("meow", 0.5f));
  EXPECT_NE(crossings(meow), crossings(placeholder_tone_wav("click", 0.5f)));
  // Music of 30 seconds still only beeps briefly; a bad length is clamped.
  EXPECT_EQ(placeholder_tone_wav("music", 30.0f).size(), 44u + 2u * 13230u);
  EXPECT_EQ(placeholder_tone_wav("x", -1.0f).size(), 44u + 2u * 1102u);
}

// SDL's dummy driver: a real mixer with no sound card.
TEST(MixerAudioTest, PlaysAndStopsVoicesOnTheDummyDevice) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  test::TestWorld w(PQ_FIXTURES_DIR "/media");
  MixerAudio mixer(w.content, w.log);
  ASSERT_TRUE(mixer.open());
  VoiceId a = mixer.start({"Cat", "meow", 1.0f, 1.0f, false, true, 0.0});
  VoiceId b = mixer.start({"Hub", "music", 1.0f, 0.5f, true, false, 0.0});
  EXPECT_NE(a, 0u);
  EXPECT_NE(b, 0u);
  EXPECT_NE(a, b);
  mixer.stop(b);
  mixer.stop(b);    // again: ignored
  mixer.stop(999);  // never made: ignored
  EXPECT_FALSE(w.log.contains("audio:"));
}

}  // namespace
}  // namespace pq
