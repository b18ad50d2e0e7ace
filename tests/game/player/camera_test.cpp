#include "game/player/rpg_camera.h"
#include "yard.h"

namespace pq::test {
namespace {

TEST(RPGCameraTest, ClampAngleWrapsOnceThenClamps) {
  struct Case {
    float angle, expected;
  } cases[] = {{-365, -5}, {-370, -10}, {-400, -10}, {365, 5},
               {730, 70},  {30, 30},    {-10, -10},  {70, 70}};
  for (auto c : cases)
    EXPECT_FLOAT_EQ(RPGCamera::ClampAngle(c.angle, -10, 70), c.expected) << c.angle;
}

TEST(RPGCameraTest, PitchStaysWithinLimitsWhateverTheDrag) {
  Yard y;
  auto& cam = y.on<RPGCamera>("Camera");
  for (float drag : {-1000.0f, -3.0f, 0.5f, 2.0f, 1000.0f, 1e9f}) {
    SCOPED_TRACE(drag);
    y.world->input().set_axis("Mouse Y", drag);
    for (int i = 0; i < 3; ++i) {
      y.frames(1);
      EXPECT_GE(cam.y, -10.0f);
      EXPECT_LE(cam.y, 70.0f);
    }
  }
  y.world->input().set_axis("Mouse Y", -1000.0f);
  y.frames(1);
  EXPECT_FLOAT_EQ(cam.y, 70.0f);
  EXPECT_NEAR(y.at("Camera").euler().x, 70.0f, 1e-3f);
}

TEST(RPGCameraTest, TheCatTakesTheCamerasYawOnlyWhileTheStickIsOffCentre) {
  Yard y;
  auto& cam = y.on<RPGCamera>("Camera");
  y.world->input().set_axis("Mouse X", 1.0f);  // 5 degrees a frame
  y.frames(6);
  y.world->input().set_axis("Mouse X", 0.0f);
  EXPECT_NEAR(cam.x, 30.0f, 1e-3f);
  EXPECT_NEAR(y.cat().euler().y, 0.0f, 1e-3f);  // centred stick: the cat keeps its heading

  y.stick(0.01f, 0.0f);
  y.frames(1);
  EXPECT_NEAR(y.cat().euler().y, 30.0f, 1e-3f);  // the same frame
  y.stick(0.0f, 0.0f);
  y.world->input().set_axis("Mouse X", -1.0f);
  y.frames(2);
  EXPECT_NEAR(cam.x, 20.0f, 1e-3f);
  EXPECT_NEAR(y.cat().euler().y, 30.0f, 1e-3f);
}

// The camera sits distance behind the aim point and shifted by side; only a
// "Wall" on the line from the cat pulls it in.
TEST(RPGCameraTest, OnlyAWallPullsTheCameraIn) {
  for (const char* tag : {"Wall", "Untagged", "Enemy"}) {
    SCOPED_TRACE(tag);
    Yard y;
    y.at("Wall").set_tag(tag);
    y.frames(1);
    vec3 p = y.at("Camera").position();
    if (std::string(tag) == "Wall") {
      // The wall's near face is at z = -2.8; the camera stops 0.1 in front of it.
      EXPECT_NEAR(p.z, -2.7f, 1e-3f);
    } else {
      EXPECT_NEAR(p.x, 0.6f, 1e-3f);
      EXPECT_NEAR(p.y, 1.2f, 1e-3f);
      EXPECT_NEAR(p.z, -4.0f, 1e-3f);
    }
  }
}

}  // namespace
}  // namespace pq::test
