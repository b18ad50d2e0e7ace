/*
 * Checks the cat's speed, jumping and model selection, mostly one frame at a time. The bare field
 * serves the movement rules, where just a flat ground and the controllers matter; the full yard or
 * a scene loaded by hand serves the tests that need animation or the hub. Stick values stay until
 * they are set again, while button presses are queued for the next frame, so a test sets its
 * inputs first and then runs the frame that reads them.
 */
#include <cmath>

#include "game/player/player_active.h"
#include "game/player/player_animation.h"
#include "yard.h"

namespace pq::test {
namespace {

// One frame of the speed rules: what the player does and what follows.
struct SpeedStep {
  // Names the step in the failure trace.
  const char* what;
  float vertical;
  const char* press;    // held down from this frame, or null
  const char* release;  // let go this frame, or null
  bool bite;            // "Fire1" tapped
  // Left shift goes down and up within the same frame; it is the release that ends a sprint.
  bool release_shift;
  // Expected once the frame has run, as is the sprint flag below.
  float speed;
  bool sprint;
};

TEST(PlayerSpeedTest, SprintAndAttackRulesFrameByFrame) {
  // The rows share one field, so each starts from the speed and sprint state the row before left,
  // and moving a row changes what follows. Sprint starts on a press with the stick above 0.9, and
  // the speed follows one frame later: 8 on the press, then 14. Letting go of the stick in a
  // sprint sets 6 and then 8 within one frame, so only 8 is seen.
  const SpeedStep steps[] = {
      {"stick centred walks", 0.0f, nullptr, nullptr, false, false, 8, false},
      {"sprint press, stick forward", 1.0f, "Sprint", nullptr, false, false, 8, true},
      {"sprinting", 1.0f, nullptr, nullptr, false, false, 14, true},
      {"sprint release", 1.0f, nullptr, "Sprint", false, false, 8, false},
      {"sprint again", 1.0f, "Sprint", nullptr, false, false, 8, true},
      {"sprinting", 1.0f, nullptr, nullptr, false, false, 14, true},
      {"left shift ends it, stick forward", 1.0f, nullptr, nullptr, false, true, 6, false},
      {"stays 6 with the stick forward", 1.0f, nullptr, nullptr, false, false, 6, false},
      {"a release while not sprinting", 1.0f, nullptr, "Sprint", false, false, 6, false},
      {"sprint again", 1.0f, "Sprint", nullptr, false, false, 6, true},
      {"sprinting", 1.0f, nullptr, nullptr, false, false, 14, true},
      {"stick released: 6 then 8", 0.0f, nullptr, nullptr, false, false, 8, false},
      {"sprint button let go later", 1.0f, nullptr, "Sprint", false, false, 8, false},
      {"bite with the stick forward stops", 1.0f, nullptr, nullptr, true, false, 0, false},
      {"stopped while the stick stays forward", 1.0f, nullptr, nullptr, false, false, 0, false},
      {"still stopped at 0.02", 0.02f, nullptr, nullptr, false, false, 0, false},
      {"stick below 0.02 walks", 0.019f, nullptr, nullptr, false, false, 8, false},
      {"bite with the stick released", 0.0f, nullptr, nullptr, true, false, 8, false},
      {"sprint press at exactly 0.9", 0.9f, "Sprint", nullptr, false, false, 8, false},
      {"let go", 1.0f, nullptr, "Sprint", false, false, 8, false},
      {"sprint press", 1.0f, "Sprint", nullptr, false, false, 8, true},
      {"bite ends the sprint and stops", 1.0f, nullptr, nullptr, true, false, 0, false},
  };
  Field f;
  for (const auto& s : steps) {
    SCOPED_TRACE(s.what);
    f.stick(0.0f, s.vertical);
    // The step is captured by reference, which holds because the queued function runs in the frame
    // just below, within the same turn of the loop.
    f.next([&s](Input& in) {
      if (s.press) in.press(s.press);
      if (s.release) in.release(s.release);
      if (s.bite) in.tap("Fire1");
      if (s.release_shift) {
        in.press_key(Key::LeftShift);
        in.release_key(Key::LeftShift);
      }
    });
    f.frames(1);
    EXPECT_EQ(f.move->speed, s.speed);
    EXPECT_EQ(f.input->sprint, s.sprint);
  }
}

TEST(PlayerSpeedTest, SpeedStartsAtDefaultSixAndSprintNeedsGround) {
  // The stick is forward from the very first frame, so the landing frames cannot switch the speed
  // to the walking 8.
  Field forward(1.0f);
  EXPECT_EQ(forward.move->speed, 6.0f);  // no centred frame yet: the default
  forward.stick(0.0f, 0.0f);
  forward.frames(1);
  EXPECT_EQ(forward.move->speed, 8.0f);  // the first centred frame walks
  Field f;
  EXPECT_EQ(f.move->speed, 8.0f);
  Field air;
  air.cat->set_position({0, 5, 0});
  air.frames(1);
  // Grounded must already be false here. The stick is then fully forward, so the lack of ground is
  // the only reason left to refuse the sprint.
  ASSERT_FALSE(air.cc->grounded);
  air.stick(0.0f, 1.0f);
  air.tap("Sprint");
  air.frames(1);
  EXPECT_FALSE(air.input->sprint);
}

TEST(PlayerMoveTest, MovesInTheCatsFrameUnnormalised) {
  Field f;
  f.cat->set_euler({0, 90, 0});  // facing +X
  f.stick(1.0f, 1.0f);
  f.frames(2);  // the first frame walks at 8 from here on
  vec3 before = f.cat->position();
  // Thirty frames are half a second, so a speed of 8 covers 4 along each axis.
  f.frames(30);
  vec3 moved = f.cat->position() - before;
  // Forward is +X, the cat's right is -Z; a diagonal stick goes sqrt(2) times speed.
  EXPECT_NEAR(moved.x, 8.0f * 0.5f, 0.05f);
  EXPECT_NEAR(moved.z, -8.0f * 0.5f, 0.05f);
  EXPECT_NEAR(glm::length(vec2(f.move->moveDirection.x, f.move->moveDirection.z)),
              8.0f * std::sqrt(2.0f), 1e-3f);
}

TEST(PlayerMoveTest, HoldingJumpJumpsAgainOnEachLanding) {
  Field f;
  f.next([](Input& in) { in.press("Jump"); });
  int takeoffs = 0;
  // The field leaves the cat standing on the ground, so the very first frame has to jump.
  bool landed_last_frame = true;
  for (int i = 0; i < 60 * 9; ++i) {
    f.frames(1);
    // One frame of gravity takes 20 / 60 from 40 and leaves 39.67; the next leaves 39.33, below
    // the limit. Each take-off is therefore counted once. In nine seconds they come at about 0, 4
    // and 8 s.
    bool took_off = f.move->moveDirection.y > 39.5f;  // 40 less one frame of gravity
    if (landed_last_frame) {
      EXPECT_TRUE(took_off) << "frame " << i << ": no jump on the first grounded frame";
    }
    takeoffs += took_off;
    landed_last_frame = f.cc->grounded;
  }
  // 40 up against a gravity of 20: four seconds in the air each time.
  EXPECT_EQ(takeoffs, 3);
  // The 3 is a velocity that applies even with the stick centred: nine seconds of it come to about
  // 27.
  EXPECT_GT(f.cat->position().z, 20.0f);  // 3 forward per jump, the whole flight
}

TEST(PlayerMoveTest, AirborneKeepsTheTakeOffVelocity) {
  Field f;
  f.stick(0.0f, 1.0f);
  f.frames(1);
  f.next([](Input& in) { in.tap("Jump"); });
  f.frames(1);
  f.stick(1.0f, -1.0f);  // ignored in the air
  f.frames(30);
  EXPECT_FLOAT_EQ(f.move->moveDirection.x, 0.0f);
  // The jump replaces the walking velocity of 8 with its own 3 forward, and half a second of
  // opposite stick does not change it.
  EXPECT_FLOAT_EQ(f.move->moveDirection.z, 3.0f);
}

TEST(PlayerMoveTest, TimeScaleZeroFreezesTheCatAndItsAnimation) {
  Yard y;
  auto& clips = y.on<ClipPlayer>("Cat/Model");
  y.stick(0.0f, 0.5f);
  y.frames(2);
  ASSERT_EQ(clips.current(0), "cat_walk");
  y.world->time().set_time_scale(0.0f);
  vec3 before = y.cat().position();
  // Letting go of the stick would normally change both the clip and the reading. With time stopped
  // the old 0.5 has to remain, which shows that the stick is not even read.
  y.stick(0.0f, 0.0f);
  y.frames(5);
  EXPECT_EQ(y.cat().position(), before);
  EXPECT_EQ(clips.current(0), "cat_walk");
  EXPECT_EQ(y.on<PlayerAnimationC>("Cat").moveVertical, 0.5f);
}

TEST(PlayerActiveTest, PlaysEntryZeroWhateverTheStoredSelection) {
  for (int selected : {0, 1, 3}) {
    SCOPED_TRACE(selected);
    // The yard fixture would load the scene and run frames at once. Here the selection must be in
    // the store before that, and the cat must be seen inactive before the hub's first frame.
    Driven d(PQ_FIXTURES_DIR "/player");
    d.store.set_int("SelectedObject[0]", selected);
    d.store.set_int("SelectedObject[2]", 2);
    ASSERT_TRUE(d.world->scenes().load_now("PlayerYard"));
    GameObject* cat = d.world->find("Cat");
    ASSERT_FALSE(cat->active_self());
    d.frames(1);
    auto* active = d.world->find("Hub")->get_component<PlayerActive>();
    GameObject* model = d.world->find("Cat/Model");
    EXPECT_TRUE(cat->active_self());
    EXPECT_EQ(active->ActivePlayer(), model);
    // The stored selection is still reported in the ID, although entry 0 is the model that plays.
    EXPECT_EQ(active->ID, selected);
    EXPECT_EQ(active->SockNo, 2);
    EXPECT_EQ(cat->get_component<PlayerInputControllerC>()->mainModel.get(), model);
    EXPECT_EQ(cat->get_component<PlayerAnimationC>()->mainModel.get(), model);
  }
}

TEST(PlayerActiveTest, AnEmptyModelListIsLoggedOnce) {
  Yard y;
  auto& active = y.on<PlayerActive>("Hub");
  active.PlayerModel.clear();
  // The yard has already started the hub with a filled list, so both starts are repeated by hand
  // to meet the empty one.
  active.start();
  active.start();
  int lines = 0;
  for (const auto& l : y.log.lines()) lines += l.find("PlayerModel is empty") != std::string::npos;
  EXPECT_EQ(lines, 1);
}

}  // namespace
}  // namespace pq::test
