#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "sim/sim_run.h"
#include "sim/timeline.h"

namespace pq {
namespace {

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

const nlohmann::json* find_object(const nlohmann::json& dump, const std::string& path) {
  for (auto& o : dump["objects"])
    if (o["path"] == path) return &o;
  return nullptr;
}

SimOptions walk_options() {
  SimOptions o;
  o.content = PQ_FIXTURES_DIR;
  o.scene = "Alpha";
  o.duration = 2.0;
  o.timeline = std::string(PQ_FIXTURES_DIR) + "/walk.timeline";
  o.presets = {"score=10", "currunt_exp__bar=0.5f"};
  return o;
}

TEST(SimTest, DumpShowsWhatTheTimelineDid) {
  SimResult r = run_sim(walk_options());
  ASSERT_EQ(r.exit_code, 0) << r.error;
  const auto& d = r.dump;
  EXPECT_EQ(d["scene"], "Alpha");
  EXPECT_EQ(d["frames"], 120);
  EXPECT_EQ(d["store"]["int"]["score"], 15);
  EXPECT_FLOAT_EQ(d["store"]["float"]["currunt_exp__bar"].get<float>(), 0.5f);
  const auto* cat = find_object(d, "Cat");
  ASSERT_NE(cat, nullptr);
  EXPECT_NEAR((*cat)["position"][0].get<float>(), 3.0f, 0.06f);  // 1 s at speed 3
  EXPECT_EQ((*cat)["tag"], "Player");
  EXPECT_EQ((*cat)["components"][0]["fields"]["jumps"], 1);
  bool logged = false;
  for (auto& l : d["log"]) logged |= l.get<std::string>().find("NoSuchMethod") != std::string::npos;
  EXPECT_TRUE(logged);
}

TEST(SimTest, SameInputsGiveTheSameDumpByteForByte) {
  // Through the real binary, twice.
  std::string base = testing::TempDir() + "pq_sim_dump_";
  for (int i = 0; i < 2; ++i) {
    std::string cmd = std::string(PQ_SIM_BINARY) + " --content " + PQ_FIXTURES_DIR +
                      " --scene Alpha --duration 2 --seed 9 --timeline " + PQ_FIXTURES_DIR +
                      "/walk.timeline --dump " + base + std::to_string(i) + ".json";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  }
  std::string a = read_file(base + "0.json"), b = read_file(base + "1.json");
  EXPECT_FALSE(a.empty());
  EXPECT_EQ(a, b);
}

TEST(SimTest, BadInputsAreReportedNotCrashedOn) {
  struct Case {
    const char* timeline;
    const char* error;
  };
  const Case cases[] = {
      {"0.5 jump Jump\n", "t:1: unknown op \"jump\""},
      {"x axis Horizontal 1\n", "t:1: expected a time in seconds, got \"x\""},
      {"\n1 axis Horizontal\n", "t:2: expected: <time> axis <name> <value>"},
      {"1 key_press Banana\n", "t:1: unknown key \"Banana\""},
  };
  for (auto& c : cases) {
    std::vector<TimelineEvent> events;
    std::string error;
    EXPECT_FALSE(parse_timeline(c.timeline, "t", events, error));
    EXPECT_EQ(error, c.error);
  }
  SimOptions o = walk_options();
  o.presets = {"score=abc"};
  EXPECT_EQ(run_sim(o).exit_code, 2);
  o.presets = {};
  o.scene = "Nope";
  SimResult r = run_sim(o);
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_NE(r.error.find("unknown scene"), std::string::npos);
}

}  // namespace
}  // namespace pq

namespace pq {
namespace {

TEST(SimTest, TimelineCompletesTheFirstQuestOfTheHub) {
  SimOptions o;
  o.content = PQ_FIXTURES_DIR;
  o.scene = "QuestHub";
  o.duration = 5.0;
  o.timeline = std::string(PQ_FIXTURES_DIR) + "/quest0.timeline";
  SimResult r = run_sim(o);
  ASSERT_EQ(r.exit_code, 0) << r.error;
  const auto& ints = r.dump["store"]["int"];
  EXPECT_EQ(ints["curr_quest"], 1);
  EXPECT_EQ(ints["targer_score"], 1);
  EXPECT_EQ(ints["totalplayedquests"], 1);
  EXPECT_FLOAT_EQ(r.dump["store"]["float"]["currunt_exp__bar"].get<float>(), 0.4f);
  const auto* hub = find_object(r.dump, "Hub");
  ASSERT_NE(hub, nullptr);
  for (auto& c : (*hub)["components"])
    if (c["type"] == "QuestGame") {
      EXPECT_EQ(c["fields"]["LevelID"], 1);
      EXPECT_EQ(c["fields"]["value"], 1);
      EXPECT_EQ(c["fields"]["InfoString"], "kill 1 hen.");
    }
  const auto* info = find_object(r.dump, "Popups/Info");
  ASSERT_NE(info, nullptr);
  EXPECT_EQ((*info)["active"], false);  // closed by the OK at 4 s
  EXPECT_EQ((*find_object(r.dump, "Quest/Target"))["components"][0]["fields"]["text"], "1");
}

}  // namespace
}  // namespace pq

namespace pq {
namespace {

const nlohmann::json* component(const nlohmann::json& dump, const std::string& path, const std::string& type) {
  const auto* o = find_object(dump, path);
  if (!o) return nullptr;
  for (auto& c : (*o)["components"])
    if (c["type"] == type) return &c["fields"];
  return nullptr;
}

TEST(SimTest, EveryServiceShowsItsStateInTheDump) {
  SimOptions o;
  o.content = std::string(PQ_FIXTURES_DIR) + "/media";
  o.scene = "Services";
  o.duration = 3.0;
  o.timeline = std::string(PQ_FIXTURES_DIR) + "/media/services.timeline";
  SimResult r = run_sim(o);
  ASSERT_EQ(r.exit_code, 0) << r.error;
  const auto& d = r.dump;
  EXPECT_TRUE(d["log"].empty()) << d["log"].dump();

  // Physics: the crate fell onto the ground; the cat's controller stands on it.
  EXPECT_NEAR((*find_object(d, "Crate"))["position"][1].get<float>(), 0.5f, 0.05f);
  // Navigation: the guard walked round the wall towards its destination.
  EXPECT_GT((*find_object(d, "Guard"))["position"][2].get<float>(), 3.0f);
  // Input moved the cat forward.
  EXPECT_NEAR((*find_object(d, "Cat"))["position"][2].get<float>(), 2.0f, 0.1f);
  // UI: the button press played the cat's own clip.
  EXPECT_EQ((*component(d, "Hud/Meow", "Button"))["presses"], 1);
  ASSERT_EQ(d["sounds"].size(), 1u);
  EXPECT_EQ(d["sounds"][0]["clip"], "meow");
  EXPECT_EQ(d["sounds"][0]["source"], "Cat");
  // Animation and render state.
  EXPECT_EQ((*component(d, "Zone", "ParticleEffect"))["playing"], false);
  EXPECT_EQ((*component(d, "Sun", "Light"))["shadows"], "soft");
  EXPECT_EQ((*component(d, "Cat/Model", "Animator"))["state"], "Idle");
  EXPECT_TRUE(component(d, "Cat/Model", "ClipPlayer") != nullptr);
  EXPECT_TRUE(d.contains("ads"));
  EXPECT_TRUE(d.contains("os"));
}

}  // namespace
}  // namespace pq
