/*
 * These tests run an Animator on controllers from the media fixtures and compare its state, bools,
 * history and log lines after a known number of frames. play() switches state at once, while
 * set_bool() only changes a value that the next frame's transitions look at, so checks on
 * transitions step a frame first. Mistaken names and unusable controllers must leave state and
 * bools as they were and be logged once, however often they are used.
 */
#include "platform/anim/animator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "test_world.h"

namespace pq {
namespace {

using Kind = AnimatorEvent::Kind;

// Counts lines, not occurrences: a line holding the fragment twice adds one.
int mentions(const Log& log, const std::string& fragment) {
  return static_cast<int>(
      std::count_if(log.lines().begin(), log.lines().end(),
                    [&](const std::string& l) { return l.find(fragment) != std::string::npos; }));
}

struct AnimatorTest : ::testing::Test {
  // Must stay above anim, whose initialiser calls make() and so needs the world.
  test::TestWorld w{PQ_FIXTURES_DIR "/media"};
  Animator* anim = make("Cat", "CatAnimator");

  // Fields are set before the object wakes, as a scene file does.
  Animator* make(const char* name, const char* controller) {
    GameObject* o = w.world->create_object(name);
    o->set_active(false);
    auto* a = o->add_component<Animator>();
    a->controller.name = controller;
    o->set_active(true);
    return a;
  }
};

TEST_F(AnimatorTest, StartsInTheDefaultStateWithTheAssetsBools) {
  w.frames(1);
  EXPECT_EQ(anim->state, "Idle");
  EXPECT_FALSE(anim->get_bool("run"));
  // No bool has been set yet, so all four come from the controller asset.
  EXPECT_EQ(anim->bools.size(), 4u);
  anim->play("cat_bite");  // a clip slot is played as the state bearing the clip's name
  EXPECT_TRUE(anim->is_in_state("cat_bite"));
}

TEST_F(AnimatorTest, UnknownStatesAndParametersAreLoggedOnceAndIgnored) {
  w.frames(1);
  struct Case {
    std::function<void()> call;
    const char* logged;
  };
  const Case cases[] = {
      {[&] { anim->play("Jmp"); }, "no state \"Jmp\""},
      {[&] { anim->set_bool("ran", true); }, "no bool parameter \"ran\""},
      {[&] { (void)anim->get_bool("throw"); }, "no bool parameter \"throw\""},
  };
  // Two calls and two frames per case, so a message repeated per call or per frame would push the
  // count above 1.
  for (const auto& c : cases) {
    c.call();
    c.call();
    w.frames(2);
    EXPECT_EQ(mentions(w.log, c.logged), 1) << c.logged;
  }
  EXPECT_TRUE(w.log.contains("Animator on Cat (controller \"CatAnimator\")"));
  EXPECT_EQ(anim->state, "Idle");
  // Still the asset's four: neither setting "ran" nor reading "throw" added an entry.
  EXPECT_EQ(anim->bools.size(), 4u);
}

TEST_F(AnimatorTest, BoolsDriveTransitionsAndTheHistoryShowsThem) {
  w.frames(1);
  anim->set_bool("run", true);
  w.frames(1);
  EXPECT_EQ(anim->state, "Run");
  // Set and reset within one frame, as the cat's per-frame step does: no line.
  anim->set_bool("walk", true);
  anim->set_bool("walk", false);
  anim->set_bool("run", false);
  w.frames(1);
  EXPECT_EQ(anim->state, "Idle");
  anim->play("cat_bite");
  w.seconds(0.5);  // the bite clip lasts 0.4 s, then its end-transition fires
  EXPECT_EQ(anim->state, "Idle");

  std::vector<std::pair<Kind, std::string>> seen;
  // Bool entries get their value appended, so run set to true reads "run=1" and can be compared as
  // plain text.
  for (const auto& e : anim->history())
    seen.emplace_back(e.kind, e.name + (e.kind == Kind::Bool ? (e.value ? "=1" : "=0") : ""));
  // Within a frame the new state is listed before the bool that caused it, so Run precedes run=1.
  // The walk bool has no entry because it was back at its old value when the frame ran.
  std::vector<std::pair<Kind, std::string>> expected{
      {Kind::State, "Idle"}, {Kind::State, "Run"},  {Kind::Bool, "run=1"},
      {Kind::State, "Idle"}, {Kind::Bool, "run=0"}, {Kind::State, "cat_bite"},
      {Kind::State, "Idle"}};
  EXPECT_EQ(seen, expected);
  // Entry 5 is cat_bite and the last is the return to Idle, so the gap is the 0.4 s clip; 0.39
  // leaves room for rounding.
  EXPECT_GT(anim->history().back().time, anim->history()[5].time + 0.39);
}

// A state written from outside (a copy, a call) moves no version, and its
// transitions still hold: after quiet frames in Idle, Run goes back to Idle.
TEST_F(AnimatorTest, AStateWrittenFromOutsideFollowsItsTransitions) {
  w.frames(3);
  ASSERT_EQ(anim->state, "Idle");
  anim->state = "Run";
  w.frames(1);
  EXPECT_EQ(anim->state, "Idle");
}

TEST_F(AnimatorTest, OverallSpeedAndTimeScaleDriveTheClock) {
  w.frames(1);
  anim->play("Walk");
  anim->speed = 2.0f;
  w.frames(15);
  // 15 frames of 1/60 s are 0.25 s, doubled by speed 2 to 0.5 s.
  EXPECT_NEAR(anim->state_time, 0.5f, 1e-3);
  w.world->time().set_time_scale(0.0f);
  w.frames(10);
  EXPECT_NEAR(anim->state_time, 0.5f, 1e-3);
  anim->play("Walk");  // already there: keeps running
  EXPECT_NEAR(anim->state_time, 0.5f, 1e-3);
}

TEST_F(AnimatorTest, ABrokenOrMissingControllerIsLoggedOnceAndNeverCrashes) {
  // One controller exists but does not parse, the other has no asset at all; each must produce its
  // own single message over the three rounds.
  Animator* broken = make("Broken", "BrokenAnimator");
  Animator* none = make("None", "NoSuchAnimator");
  for (int i = 0; i < 3; ++i) {
    broken->play("Idle");
    broken->set_bool("run", true);
    none->play("Idle");
    w.frames(1);
  }
  EXPECT_EQ(
      mentions(
          w.log,
          "animator \"BrokenAnimator\": /states/0/clip: expected the name of an animation clip"),
      1);
  EXPECT_EQ(mentions(w.log, "no animator asset \"NoSuchAnimator\""), 1);
  // With no usable controller there is no default state to enter, so the state stays empty and the
  // history has nothing to list.
  EXPECT_EQ(broken->state, "");
  EXPECT_TRUE(broken->history().empty());
}

TEST_F(AnimatorTest, SceneValuesAndCopiesKeepStateAndBools) {
  w.frames(1);
  anim->set_bool("sleep", true);
  anim->play("Walk");
  w.frames(1);
  GameObject* copy = w.world->instantiate(anim->object());
  auto* c = copy->get_component<Animator>();
  // The copy's first frame: if it started afresh here it would be in Idle with sleep false.
  w.frames(1);
  EXPECT_EQ(c->state, "Walk");
  EXPECT_TRUE(c->get_bool("sleep"));
}

}  // namespace
}  // namespace pq
