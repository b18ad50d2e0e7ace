/*
 * Puts small scene props on a stepped clock and checks the state they leave: end positions,
 * accumulated rotation and removal. Tests build a `Scene` from "Props", advance it by seconds or
 * frames, then look objects up by path. The delays count from the scene's start, so the order of
 * advancing and checking matters.
 */
#include "game/interactions/small_props.h"
#include "meadow.h"
#include "platform/ui/rect.h"

namespace pq::test {
namespace {

TEST(PropsTest, UIAnimSlidesEachButtonASecondLaterThanTheOneBefore) {
  Scene s("Props");
  auto at_home = [&](const char* path) { return s.on<Rect>(path).anchored_position == vec2(0, 0); };
  // The checks fall at 1.05, 3.05 and 4.05 seconds, just past whole seconds, so frame rounding
  // does not decide them.
  s.seconds(1.05);
  EXPECT_TRUE(at_home("Menu/Panel"));
  EXPECT_TRUE(at_home("Menu/B1"));
  EXPECT_FALSE(at_home("Menu/B2"));
  s.seconds(2);
  EXPECT_TRUE(at_home("Menu/B3"));
  EXPECT_FALSE(at_home("Menu/B4"));
  s.seconds(1);
  EXPECT_TRUE(at_home("Menu/B4"));
  EXPECT_EQ(s.on<UIAnim>("Menu").ButtonTime, 5.0f);
}

TEST(PropsTest, RotationTurnsByItsDegreesEveryFrame) {
  Scene s("Props");
  struct Case {
    const char* path;
    vec3 per_frame;
  } cases[] = {{"Spinner", {0, 2, 0}}, {"Still", {0, 0, 0}}, {"Tumbler", {1, 0, 3}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    GameObject& o = s.at(c.path);
    // The scene runs on between cases, so later objects have already turned; the expectation
    // starts from here.
    quat before = o.local_rotation();
    s.frames(5);
    quat step = euler_degrees(c.per_frame);
    quat expected = before * step * step * step * step * step;
    // q and -q are the same rotation, hence the absolute value.
    EXPECT_NEAR(glm::abs(glm::dot(o.local_rotation(), expected)), 1.0f, 1e-5f);
  }
}

TEST(PropsTest, TimedRemovalsCountFromTheirStart) {
  struct Case {
    const char* path;
    double seconds;
  } cases[] = {{"Flash", 2}, {"Smoke", 8}, {"Body", 20}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // A fresh scene restarts the delays: Flash is checked at 1.9 and 2.05 seconds.
    Scene s("Props");
    s.seconds(c.seconds - 0.1);
    EXPECT_FALSE(s.gone(c.path));
    s.seconds(0.15);
    EXPECT_TRUE(s.gone(c.path));
  }
}

TEST(PropsTest, OffAfterFewSecondsCalledDirectlyRemovesAtOnceAndTheLateCallFindsNothing) {
  Scene s("Props");
  s.on<AfterSomeSeconds>("Flash").OffAfterFewSeconds();
  s.frames(1);
  EXPECT_TRUE(s.gone("Flash"));
  s.seconds(2.5);
  EXPECT_FALSE(s.logged("OffAfterFewSeconds"));
}

}  // namespace
}  // namespace pq::test
