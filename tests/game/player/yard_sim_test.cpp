#include <gtest/gtest.h>

#include "dump_query.h"
#include "sim/sim_run.h"

namespace pq {
namespace {

const auto& object_of = test::dump_object;
const auto& fields_of = test::dump_fields;

SimResult run_yard(double duration) {
  SimOptions o;
  o.content = PQ_FIXTURES_DIR "/player";
  o.scene = "PlayerYard";
  o.duration = duration;
  o.timeline = PQ_FIXTURES_DIR "/player/PlayerYard.timeline";
  return run_sim(o);
}

// The simulator drives the yard with joystick, sprint button and look drag:
// mid-run the cat sprints; at the end it has gone forward, turned with the
// view and walked off along its new heading.
TEST(PlayerYardSimTest, TheCatMovesTurnsAndSprintsAsTheInputsAsk) {
  SimResult mid = run_yard(1.2);
  ASSERT_EQ(mid.exit_code, 0) << mid.error;
  EXPECT_EQ(fields_of(mid.dump, "Cat", "PlayerInputControllerC")["sprint"], true);
  EXPECT_EQ(fields_of(mid.dump, "Cat", "PlayerMove")["speed"], 14.0);
  EXPECT_EQ(fields_of(mid.dump, "Cat/Model", "ClipPlayer")["states"][2]["name"], "cat_run");

  SimResult end = run_yard(4.0);
  ASSERT_EQ(end.exit_code, 0) << end.error;
  const auto cat = object_of(end.dump, "Cat");
  ASSERT_FALSE(cat.is_null());
  // Walking alone from 0.1 s to 1.5 s covers 11.2; the sprint makes it more.
  double x = cat["position"][0], z = cat["position"][2];
  EXPECT_GT(z, 14.0);
  EXPECT_NEAR(cat["rotation"][1].get<double>(), 45.0, 0.01);  // 30 frames of 1.5 degrees
  EXPECT_NEAR(x, 0.8 * 4.0 * 0.70710678, 0.15);
  EXPECT_EQ(fields_of(end.dump, "Cat", "PlayerInputControllerC")["sprint"], false);
  EXPECT_EQ(fields_of(end.dump, "Camera", "RPGCamera")["x"], 45.0);
  EXPECT_TRUE(object_of(end.dump, "Controls/Joystick")["active"].get<bool>());
}

}  // namespace
}  // namespace pq
