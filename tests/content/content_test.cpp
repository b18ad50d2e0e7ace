#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "game/core/keys.h"
#include "platform/render/scene_mesh.h"
#include "platform/store/store.h"
#include "platform/ui/ui_draw.h"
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

// A stored full bar levels the cat up in the first frames of play: golden
// sparks rise round the cat in the 3D view, and the banner's text stands on
// its own panel in the middle of the screen.
TEST(ContentTest, ALevelUpSparksRoundTheCatUnderItsBanner) {
  test::TestWorld w(PQ_CONTENT_DIR);
  w.store.set_float(keys::currunt_exp__bar, 1.0f);
  ASSERT_TRUE(w.world->scenes().load_now("MainScene"));
  w.seconds(0.5);
  ASSERT_EQ(w.store.get_int(keys::currunt_lvl), 1);
  GameObject* cat = w.world->find("Cat");
  ASSERT_TRUE(cat && cat->active_in_hierarchy());
  SceneMesh mesh;
  build_scene_mesh(*w.world, mesh);
  int sparks = 0;
  for (const SceneSprite& s : mesh.sprites) {
    vec3 off = s.center - cat->position();
    sparks += s.round && glm::length(vec2(off.x, off.z)) < 1.0f && off.y > 0.0f && off.y < 2.0f;
  }
  EXPECT_GE(sparks, 16);

  std::vector<UiShape> shapes;
  build_ui_draw_list(*w.world, shapes);
  auto text = std::find_if(shapes.begin(), shapes.end(), [](const UiShape& s) { return s.text == "Level up!"; });
  ASSERT_NE(text, shapes.end());
  bool panel = std::any_of(shapes.begin(), text, [&](const UiShape& s) {
    return s.kind == UiShape::Kind::Rect && s.min == text->min && s.max == text->max && s.color.a >= 0.8f;
  });
  EXPECT_TRUE(panel) << "the banner has no panel of its own behind its text";

  w.seconds(8.0);  // the effect shows for 8 seconds
  EXPECT_FALSE(w.world->find("Cat/LevelUpFx")->active_self());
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
