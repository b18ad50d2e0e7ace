/*
 * Checks how stick, jump and eating input turn into animation on two back-ends: an Animator on
 * Cat/ModelB and a ClipPlayer on Cat/Model. Tests build a `Yard`, choose the back-end through
 * `b_Animator`, feed input and run frames, then read the bools or the current clips. Clip channel
 * 0 carries the locomotion and channel 1 the jump, so both can be checked at once.
 */
#include "game/player/player_animation.h"
#include "yard.h"

namespace pq::test {
namespace {

// One stick position with its expected result on each back-end; the bools and the clip differ
// where the back-ends do, as at -0.5.
struct StickCase {
  float v;
  bool sprinting;
  bool walk, run, sleep;  // animator mode
  const char* clip;       // clip-player mode
};

// The locomotion table, both back-ends: the walking band is open at both
// ends, "sleep" is exactly a zero stick, backward walks only in animator mode.
TEST(PlayerAnimationTest, StickValuesPickTheLocomotionOnBothBackEnds) {
  // At exactly 0.9 neither walk nor run applies, sprinting or not. At 0.95 sprinting picks run,
  // and without it the cat walks.
  const StickCase cases[] = {
      {0.0f, false, false, false, true, "cat_idle"},
      {0.005f, false, false, false, false, "cat_idle"},
      {0.01f, false, false, false, false, "cat_idle"},
      {0.5f, false, true, false, false, "cat_walk"},
      {0.9f, false, false, false, false, "cat_idle"},
      {0.9f, true, false, false, false, "cat_idle"},
      {0.95f, false, true, false, false, "cat_walk"},
      {0.95f, true, false, true, false, "cat_run"},
      {-0.01f, false, false, false, false, "cat_idle"},
      {-0.5f, false, true, false, false, "cat_idle"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "v " << c.v << (c.sprinting ? " sprinting" : ""));
    for (bool animator_mode : {true, false}) {
      // A new yard for each mode, so no bool or clip is left over from the case before.
      Yard y;
      auto& anim = y.on<PlayerAnimationC>("Cat");
      anim.b_Animator = animator_mode;
      if (animator_mode) anim.mainModel = y.world->find("Cat/ModelB");
      auto& input = y.on<PlayerInputControllerC>("Cat");
      y.stick(0.0f, c.v);
      input.sprint = c.sprinting;
      y.frames(1);
      // Makes sure the frame did not overwrite the flag set by hand; otherwise the row would test
      // another case.
      ASSERT_EQ(input.sprint, c.sprinting);
      if (animator_mode) {
        auto& a = y.on<Animator>("Cat/ModelB");
        EXPECT_EQ(a.get_bool("walk"), c.walk);
        EXPECT_EQ(a.get_bool("run"), c.run);
        EXPECT_EQ(a.get_bool("sleep"), c.sleep);
      } else {
        EXPECT_EQ(y.on<ClipPlayer>("Cat/Model").current(0), c.clip);
      }
    }
  }
}

TEST(PlayerAnimationTest, InTheAirTheClipPlayerShowsRunUnderTheJump) {
  Yard y;
  auto& clips = y.on<ClipPlayer>("Cat/Model");
  // On the ground 0.5 would give cat_walk, so cat_run below can only come from being in the air.
  y.stick(0.0f, 0.5f);
  y.next([](Input& in) { in.tap("Jump"); });
  y.frames(10);
  EXPECT_FALSE(y.on<CharacterController>("Cat").grounded);
  EXPECT_EQ(clips.current(0), "cat_run");
  EXPECT_EQ(clips.current(1), "cat_jump");
}

TEST(PlayerAnimationTest, AnimatorModeJumpPlaysTheStateAndFire1ClearsTheBool) {
  Yard y;
  auto& anim = y.on<PlayerAnimationC>("Cat");
  auto& a = y.on<Animator>("Cat/ModelB");
  anim.b_Animator = true;
  anim.mainModel = &y.at("Cat/ModelB");
  // The mover has its own mode flag, and both must agree for the jump to reach the Animator.
  y.on<PlayerMove>("Cat").b_Animator = true;
  // Set by hand so that the later checks tell the jump, which leaves it alone, from Fire1, which
  // clears it.
  a.set_bool("jump", true);
  y.tap("Jump");
  y.frames(1);
  EXPECT_EQ(a.state, "cat_jump");
  y.frames(1);
  EXPECT_TRUE(a.get_bool("jump"));
  y.tap("Fire1");
  y.frames(1);
  EXPECT_FALSE(a.get_bool("jump"));
}

TEST(PlayerAnimationTest, SpeedSetReachesEitherBackEnd) {
  Yard y;
  auto& anim = y.on<PlayerAnimationC>("Cat");
  EXPECT_FLOAT_EQ(y.on<ClipPlayer>("Cat/Model").state("cat_run")->speed, 1.25f);
  anim.b_Animator = true;
  anim.mainModel = &y.at("Cat/ModelB");
  // The speed was applied to the clip player at start; after a switch of back-end it has to be
  // applied again.
  anim.AnimationSpeedSet();
  EXPECT_FLOAT_EQ(y.on<Animator>("Cat/ModelB").speed, 1.25f);
  anim.AnimPlay();  // no clip player on that model: logged, nothing else
  EXPECT_TRUE(y.log.contains("PlayerAnimationC (Cat): the cat model has no ClipPlayer"));
}

TEST(PlayerEatingTest, HidesTheJoystickForThreeSecondsAndPlaysTheJumpClip) {
  Yard y;
  GameObject& joystick = y.at("Controls/Joystick");
  // Pushed forward throughout, so the cat would keep moving if the hidden joystick were still
  // read.
  y.stick(0.0f, 0.5f);
  y.frames(1);
  y.tap("Eating");
  y.frames(1);
  double eaten = y.world->time().time();
  EXPECT_FALSE(joystick.active_self());
  EXPECT_EQ(y.on<ClipPlayer>("Cat/Model").current(1), "cat_jump");
  y.frames(1);  // hidden at one poll only, the stick still reads
  vec3 at = y.cat().position();
  y.seconds(2.9);
  EXPECT_FALSE(joystick.active_self());
  EXPECT_EQ(y.cat().position(), at);  // the hidden stick reads centred
  // Runs only what is left of the three seconds, since the extra frame and the 2.9 seconds already
  // count.
  y.seconds(3.0 - (y.world->time().time() - eaten));
  EXPECT_TRUE(joystick.active_self());
}

}  // namespace
}  // namespace pq::test
