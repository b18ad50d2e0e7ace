#include <gtest/gtest.h>

#include "dump_query.h"
#include "sim/sim_run.h"

namespace pq {
namespace {

using test::dump_fields;
const auto& fields_of = dump_fields;

// The simulator loads a scene using the animation, audio and render-state
// services; its dump shows their state after a scripted timeline.
TEST(MediaSceneTest, TheDumpShowsTheStateOfEveryMediaService) {
  SimOptions o;
  o.content = PQ_FIXTURES_DIR "/media";
  o.scene = "Media";
  o.duration = 1.0;
  o.timeline = PQ_FIXTURES_DIR "/media/media.timeline";
  SimResult r = run_sim(o);
  ASSERT_EQ(r.exit_code, 0) << r.error;
  const auto& d = r.dump;

  EXPECT_EQ(fields_of(d, "Sun", "Light")["shadows"], "soft");
  EXPECT_EQ(fields_of(d, "MainCamera", "Camera")["field_of_view"], 50.0);
  const auto anim = fields_of(d, "Cat/Model", "Animator");
  EXPECT_EQ(anim["state"], "Run");  // the bite ended, went back to idle, and "run" holds
  EXPECT_EQ(anim["bools"][1], (nlohmann::json{{"name", "run"}, {"value", true}}));
  const auto clips = fields_of(d, "Cat/Model", "ClipPlayer")["states"];
  ASSERT_EQ(clips.size(), 4u);
  EXPECT_EQ(clips[0]["name"], "cat_idle");
  EXPECT_EQ(clips[0]["playing"], true);
  EXPECT_EQ(clips[3]["name"], "cat_jump");
  EXPECT_EQ(clips[3]["layer"], 1);
  EXPECT_EQ(clips[3]["playing"], false);  // half a second long, played at 0.3 s
  EXPECT_EQ(fields_of(d, "Cat/Model", "MeshRenderer")["material"], "CatFur");
  EXPECT_EQ(fields_of(d, "Zone", "ParticleEffect")["playing"], false);
  EXPECT_EQ(fields_of(d, "Music", "AudioSource")["loop"], true);
  for (const auto& line : d["log"]) ADD_FAILURE() << "unexpected log line: " << line;
}

}  // namespace
}  // namespace pq
