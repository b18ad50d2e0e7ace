#include <gtest/gtest.h>

#include <filesystem>

#include "sim/timeline.h"
#include "test_world.h"

namespace pq {
namespace {

// Every scene the game ships loads, starts and runs a few seconds without an
// authoring error in the log.
TEST(ContentTest, EveryShippedSceneLoadsAndRunsCleanly) {
  test::TestWorld probe(PQ_CONTENT_DIR);
  std::vector<std::string> scenes = probe.content.scene_names();
  ASSERT_FALSE(scenes.empty());
  for (const auto& name : scenes) {
    SCOPED_TRACE(name);
    test::TestWorld w(PQ_CONTENT_DIR);
    ASSERT_TRUE(w.world->scenes().load_now(name)) << (w.log.lines().empty() ? "" : w.log.lines().back());
    w.seconds(3.0);
    for (const auto& line : w.log.lines()) {
      // Started on its own, the gameplay scene has no menu before it.
      if (line.find("no main menu has run") != std::string::npos) continue;
      ADD_FAILURE() << line;
    }
  }
}

// Every shipped timeline plays as a player would: fingers on the screen, the
// stick's and the look area's axes, the device's keys; no call, no click and
// no press of a control that has an on-screen button.
TEST(ContentTest, EveryShippedTimelinePlaysByTouch) {
  using Op = TimelineEvent::Op;
  int timelines = 0;
  for (const auto& file : std::filesystem::directory_iterator(std::string(PQ_CONTENT_DIR) + "/timelines")) {
    SCOPED_TRACE(file.path().filename().string());
    std::vector<TimelineEvent> events;
    std::string error;
    ASSERT_TRUE(load_timeline(file.path().string(), events, error)) << error;
    ++timelines;
    for (const TimelineEvent& e : events) {
      bool finger = e.op == Op::Tap || e.op == Op::Touch || e.op == Op::TapAt || e.op == Op::Drag;
      bool key = e.op == Op::KeyPress || e.op == Op::KeyHold || e.op == Op::KeyRelease;
      bool stick_or_look = e.op == Op::Axis && (e.name == "Horizontal" || e.name == "Vertical" ||
                                                e.name == "Mouse X" || e.name == "Mouse Y");
      EXPECT_TRUE(finger || key || stick_or_look) << "line " << e.line << " does not play by touch";
    }
  }
  EXPECT_GT(timelines, 0);
}

}  // namespace
}  // namespace pq

#include "sim/sim_run.h"

namespace pq {
namespace {

// The shipped scene plays: the quest box closes, the cat walks into the first
// meat piece and the on-screen button eats it for the first quest.
TEST(ContentTest, FirstMealOfTheGameplayScene) {
  SimOptions o;
  o.content = PQ_CONTENT_DIR;
  o.scene = "MainScene";
  o.duration = 4.0;
  o.timeline = std::string(PQ_CONTENT_DIR) + "/timelines/first_meal.timeline";
  SimResult r = run_sim(o);
  ASSERT_EQ(r.exit_code, 0) << r.error;
  for (auto& obj : r.dump["objects"]) {
    if (obj["path"] == "World/Meat1") {
      EXPECT_EQ(obj["active"], false);
    }
    if (obj["path"] != "Hub") continue;
    for (auto& c : obj["components"])
      if (c["type"] == "QuestGame") {
        EXPECT_EQ(c["fields"]["LevelID"], 0);
        EXPECT_EQ(c["fields"]["foodValue"], 1);
      }
  }
  EXPECT_FLOAT_EQ(r.dump["store"]["float"]["currunt_exp__bar"].get<float>(), 0.2f);
}

}  // namespace
}  // namespace pq
