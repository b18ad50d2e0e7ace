/*
 * These tests play sounds through AudioSource components and read back the requests that a
 * RecordingAudio service of the world received. A request keeps the source's object path, the
 * clip, the volumes and the world time, so order and content can be checked without hearing
 * anything. Whether a source is still playing follows world time and the clip's length, which is
 * why the tests step the world between checks.
 */
#include "platform/audio/audio_source.h"

#include <gtest/gtest.h>

#include <functional>

#include "test_world.h"

namespace pq {
namespace {

struct AudioSourceTest : ::testing::Test {
  test::TestWorld w{PQ_FIXTURES_DIR "/media"};
  // The order of these members matters: the recorder is in place before any source exists, and
  // hub, cat and source each build on the one before.
  RecordingAudio& rec = use_recording_audio(*w.world);
  GameObject* hub = w.world->create_object("Hub");
  GameObject* cat = w.world->create_object("Cat", hub);
  AudioSource* source = cat->add_component<AudioSource>();
  AudioClipRef meow{"meow"}, click{"click"};

  // meow is declared after source, so the clip can be assigned only here, once both have been
  // constructed.
  AudioSourceTest() { source->clip = meow; }
};

TEST_F(AudioSourceTest, EverySoundIsRecordedWithSourceClipVolumeAndTime) {
  w.frames(6);
  source->play_one_shot(click, 0.5f);
  source->volume = 0.8f;
  source->play();
  source->play_one_shot(click);  // over the playing clip, not instead of it
  ASSERT_EQ(rec.played().size(), 3u);
  const SoundRequest& first = rec.played()[0];
  EXPECT_EQ(first.source, "Hub/Cat");
  EXPECT_EQ(first.clip, "click");
  // The one-shot's own volume is kept apart from the source's, which is recorded as source_volume
  // and read as 0.8 below.
  EXPECT_FLOAT_EQ(first.volume, 0.5f);
  EXPECT_TRUE(first.one_shot);
  EXPECT_NEAR(first.time, 0.1, 1e-6);
  EXPECT_EQ(rec.played()[1].clip, "meow");
  EXPECT_FALSE(rec.played()[1].one_shot);
  EXPECT_FLOAT_EQ(rec.played()[1].source_volume, 0.8f);
  EXPECT_TRUE(source->is_playing());
  EXPECT_EQ(rec.count("click"), 2);
}

// Not a fixture test, because each case needs a world of its own: a disabled parent or destroyed
// object would silence the next case too.
TEST(AudioSourceSilence, SilentSourcesPlayNothing) {
  struct Case {
    const char* what;
    std::function<void(World&, GameObject& hub, AudioSource&)> make_silent;
  };
  const Case cases[] = {
      {"disabled source", [](World&, GameObject&, AudioSource& s) { s.set_enabled(false); }},
      {"inactive object",
       [](World&, GameObject&, AudioSource& s) { s.object().set_active(false); }},
      {"inactive parent", [](World&, GameObject& hub, AudioSource&) { hub.set_active(false); }},
      {"object being destroyed",
       [](World& w, GameObject&, AudioSource& s) { w.destroy(&s.object()); }},
  };
  for (const auto& c : cases) {
    test::TestWorld w{PQ_FIXTURES_DIR "/media"};
    RecordingAudio& rec = use_recording_audio(*w.world);
    GameObject* hub = w.world->create_object("Hub");
    auto* source = w.world->create_object("Cat", hub)->add_component<AudioSource>();
    source->clip.name = "meow";
    w.frames(1);
    c.make_silent(*w.world, *hub, *source);
    // Also called after destroy(), so a destroyed object must remain usable until a later frame
    // removes it; the frame at the end of the loop runs that case on.
    source->play();
    source->play_one_shot({"click"}, 1.0f);
    EXPECT_TRUE(rec.played().empty()) << c.what;
    EXPECT_FALSE(source->is_playing()) << c.what;
    w.frames(1);
  }
}

TEST_F(AudioSourceTest, PlayingFollowsTheClipLengthAndAnEmptyClipIsNoSound) {
  source->play();
  w.seconds(0.4);
  EXPECT_TRUE(source->is_playing());
  w.seconds(0.2);  // meow lasts 0.5 s
  EXPECT_FALSE(source->is_playing());
  source->play_one_shot(AudioClipRef{}, 1.0f);
  source->clip = {};
  source->play();
  source->play();
  // Only the first play() of meow counts; the empty one-shot and both plays without a clip
  // recorded nothing.
  EXPECT_EQ(rec.played().size(), 1u);
  int lines = 0;
  for (const auto& l : w.log.lines())
    lines += l.find("AudioSource on Hub/Cat: play() without a clip") != std::string::npos;
  EXPECT_EQ(lines, 1);
}

TEST_F(AudioSourceTest, MusicSwitchedOffByDisablingStopsAndReturnsWhenEnabled) {
  GameObject* music = w.world->create_object("Music");
  // Inactive while its fields are set, so play_on_awake finds the clip and loop already in place
  // when the object wakes.
  music->set_active(false);
  auto* m = music->add_component<AudioSource>();
  m->clip.name = "music";
  m->loop = true;
  m->play_on_awake = true;
  music->set_active(true);
  ASSERT_EQ(rec.played().size(), 1u);
  w.seconds(40.0);  // longer than the clip: a loop keeps playing
  EXPECT_TRUE(m->is_playing());
  m->set_enabled(false);
  EXPECT_FALSE(m->is_playing());
  ASSERT_EQ(rec.stopped().size(), 1u);
  EXPECT_EQ(rec.stopped()[0].clip, "music");
  m->set_enabled(true);
  EXPECT_TRUE(m->is_playing());
  // Enabling starts the music anew, which is a second request beside the one made on waking.
  EXPECT_EQ(rec.count("music"), 2);
}

TEST_F(AudioSourceTest, ASourceWithoutAnInstalledBackendRecordsToAFreshOne) {
  // Unlike the fixture's world, this one never had use_recording_audio() called on it; playing a
  // sound must create the service.
  test::TestWorld fresh{PQ_FIXTURES_DIR "/media"};
  auto* s = fresh.world->create_object("Menu")->add_component<AudioSource>();
  s->play_one_shot({"bad_length"}, 0.5f);
  auto* r = fresh.world->find_service<RecordingAudio>();
  ASSERT_NE(r, nullptr);
  // The clip's asset is faulty and gets logged, but the request is recorded all the same.
  EXPECT_EQ(r->count("bad_length"), 1);
  EXPECT_TRUE(fresh.log.contains("audio clip \"bad_length\": /length: expected a number above 0"));
  EXPECT_EQ(dump_audio(*fresh.world)[0]["source"], "Menu");
}

}  // namespace
}  // namespace pq
