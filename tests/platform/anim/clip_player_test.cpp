#include "platform/anim/clip_player.h"

#include <gtest/gtest.h>

#include "test_world.h"

namespace pq {
namespace {

struct ClipPlayerTest : ::testing::Test {
  test::TestWorld w{PQ_FIXTURES_DIR "/media"};
  ClipPlayer* player = make();

  ClipPlayer* make() {
    GameObject* o = w.world->create_object("Model");
    o->set_active(false);
    auto* p = o->add_component<ClipPlayer>();
    p->clip.name = "cat_idle";
    for (const char* c : {"cat_walk", "cat_run", "cat_jump", "cat_bite"}) p->clips.push_back({c});
    o->set_active(true);
    return p;
  }
  float weight(const char* clip) const { return player->find_state(clip)->weight; }
  std::vector<std::pair<std::string, int32_t>> history() const {
    std::vector<std::pair<std::string, int32_t>> out;
    for (const auto& e : player->history()) out.emplace_back(e.clip, e.layer);
    return out;
  }
};

TEST_F(ClipPlayerTest, PlaysItsDefaultClipAndPlayStopsTheOthersOfItsLayer) {
  EXPECT_TRUE(player->is_playing("cat_idle"));
  EXPECT_EQ(player->current(), "cat_idle");
  w.frames(3);
  player->play("cat_walk");
  EXPECT_FALSE(player->is_playing("cat_idle"));
  EXPECT_EQ(weight("cat_walk"), 1.0f);
  w.frames(6);
  player->play("cat_walk");  // already playing: keeps its time
  EXPECT_NEAR(player->find_state("cat_walk")->time, 0.1f, 1e-4);
}

TEST_F(ClipPlayerTest, CrossFadeMovesWeightsOverTheFadeThenStopsTheOldClip) {
  w.frames(1);
  player->cross_fade("cat_run", 0.3f);
  EXPECT_EQ(player->current(), "cat_run");  // shown as the layer's clip from the call on
  struct Step {
    int frames;
    float run, idle;
    bool idle_playing;
  };
  const Step steps[] = {{9, 0.5f, 0.5f, true}, {9, 1.0f, 0.0f, false}, {30, 1.0f, 0.0f, false}};
  for (const auto& s : steps) {
    w.frames(s.frames);
    EXPECT_NEAR(weight("cat_run"), s.run, 1e-3);
    EXPECT_NEAR(weight("cat_idle"), s.idle, 1e-3);
    EXPECT_EQ(player->is_playing("cat_idle"), s.idle_playing);
  }
  // Fading back to a clip that is fading out resumes it rather than restarting it.
  player->cross_fade("cat_idle", 0.3f);
  w.frames(9);
  player->cross_fade("cat_run", 0.3f);
  w.frames(3);
  EXPECT_TRUE(player->is_playing("cat_idle"));
  EXPECT_GT(weight("cat_run"), 0.5f);
}

// Asking every frame for the clip already being faded to (as creatures do)
// keeps the fade that is under way: a shorter fade asked later changes nothing.
TEST_F(ClipPlayerTest, CrossFadeToTheClipAlreadyFadingInLeavesTheFadeAsItIs) {
  w.frames(1);
  player->cross_fade("cat_run", 0.3f);
  for (int i = 0; i < 9; ++i) {
    w.frames(1);
    player->cross_fade("cat_run", 0.05f);
  }
  EXPECT_NEAR(weight("cat_run"), 0.5f, 1e-3);
  EXPECT_NEAR(weight("cat_idle"), 0.5f, 1e-3);
}

TEST_F(ClipPlayerTest, AClipOnLayerOneOverlaysLocomotionAndStopsAtItsEnd) {
  w.frames(1);
  player->state("cat_jump")->layer = 1;
  player->state("cat_jump")->speed = 2.0f;  // 0.5 s clip at speed 2: 0.25 s
  player->play("cat_jump");
  EXPECT_TRUE(player->is_playing("cat_idle"));
  w.frames(6);
  EXPECT_EQ(player->current(1), "cat_jump");
  EXPECT_EQ(player->current(0), "cat_idle");
  w.frames(12);
  EXPECT_FALSE(player->is_playing("cat_jump"));
  EXPECT_EQ(player->current(1), "");
  player->play("cat_jump");  // a new jump after landing is a new line
  w.frames(1);
  std::vector<std::pair<std::string, int32_t>> expected{
      {"cat_idle", 0}, {"cat_jump", 1}, {"cat_jump", 1}};
  EXPECT_EQ(history(), expected);
}

TEST_F(ClipPlayerTest, CrossFadesOverriddenInTheSameFrameLeaveNoTrace) {
  w.frames(1);
  // The cat's animation step fades to run, then to walk, every frame.
  for (int i = 0; i < 30; ++i) {
    player->cross_fade("cat_run");
    player->cross_fade("cat_walk");
    w.frames(1);
    EXPECT_FALSE(player->is_playing("cat_run"));
  }
  EXPECT_NEAR(weight("cat_walk"), 1.0f, 1e-3);
  std::vector<std::pair<std::string, int32_t>> expected{{"cat_idle", 0}, {"cat_walk", 0}};
  EXPECT_EQ(history(), expected);
}

TEST_F(ClipPlayerTest, UnknownClipsAreLoggedOnceAndIgnored) {
  for (int i = 0; i < 3; ++i) {
    player->play("cat_fly");
    player->cross_fade("cat_fly");
    EXPECT_EQ(player->state("cat_fly"), nullptr);
    w.frames(1);
  }
  int lines = 0;
  for (const auto& l : w.log.lines())
    lines += l == "ClipPlayer on Model: no clip \"cat_fly\"; ignored";
  EXPECT_EQ(lines, 1);
  EXPECT_EQ(player->current(), "cat_idle");
}

}  // namespace
}  // namespace pq
