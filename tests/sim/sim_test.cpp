/*
 * Runs whole simulations and checks their JSON dump, error text and exit code: 0 for a finished
 * run, 2 for bad input. Most tests call run_sim in process, several of them starting from
 * walk_options() and changing a field or two. The byte-for-byte and flag tests start the real
 * binary through the shell, so they also cover its command line and output files. find_object()
 * and component() look up entries in a dump by object path.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>

#include "game/register_types.h"
#include "platform/runtime/world.h"
#include "sim/sim_run.h"
#include "sim/timeline.h"

namespace pq {
namespace {

// Binary mode keeps the bytes as written. A file that cannot be opened reads as an empty string,
// so callers that compare contents must check for that.
std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Returns the first object with this path, or null if there is none. The pointer leads into `dump`
// and is valid only as long as that is alive and unchanged.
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
  // The form of the value picks the store: 10 becomes an int, and the trailing f makes 0.5f a
  // float, as the first test reads them back.
  o.presets = {"score=10", "currunt_exp__bar=0.5f"};
  return o;
}

TEST(SimTest, DumpShowsWhatTheTimelineDid) {
  SimResult r = run_sim(walk_options());
  ASSERT_EQ(r.exit_code, 0) << r.error;
  const auto& d = r.dump;
  EXPECT_EQ(d["scene"], "Alpha");
  // 2 s at the default 60 frames a second.
  EXPECT_EQ(d["frames"], 120);
  // The preset gave 10, so the run itself added 5.
  EXPECT_EQ(d["store"]["int"]["score"], 15);
  EXPECT_FLOAT_EQ(d["store"]["float"]["currunt_exp__bar"].get<float>(), 0.5f);
  const auto* cat = find_object(d, "Cat");
  ASSERT_NE(cat, nullptr);
  // One frame at speed 3 covers 0.05, so the tolerance allows for a single frame more or less of
  // walking.
  EXPECT_NEAR((*cat)["position"][0].get<float>(), 3.0f, 0.06f);  // 1 s at speed 3
  EXPECT_EQ((*cat)["tag"], "Player");
  EXPECT_EQ((*cat)["components"][0]["fields"]["jumps"], 1);
  bool logged = false;
  // The bad call may stand anywhere in the log. It is logged while the run still exits with 0.
  for (auto& l : d["log"]) logged |= l.get<std::string>().find("NoSuchMethod") != std::string::npos;
  EXPECT_TRUE(logged);
}

TEST(SimTest, SameInputsGiveTheSameDumpByteForByte) {
  // Through the real binary, twice.
  std::string base = testing::TempDir() + "pq_sim_dump_";
  for (int i = 0; i < 2; ++i) {
    // Scene, seed and timeline are the same both times and only the dump's file name differs.
    // Separate processes share no memory, so nothing left over from the first run can make the
    // second one agree.
    std::string cmd = std::string(PQ_SIM_BINARY) + " --content " + PQ_FIXTURES_DIR +
                      " --scene Alpha --duration 2 --seed 9 --timeline " + PQ_FIXTURES_DIR +
                      "/walk.timeline --dump " + base + std::to_string(i) + ".json";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  }
  std::string a = read_file(base + "0.json"), b = read_file(base + "1.json");
  // Two unreadable files would also compare equal.
  EXPECT_FALSE(a.empty());
  EXPECT_EQ(a, b);
}

TEST(SimTest, BadInputsAreReportedNotCrashedOn) {
  struct Case {
    const char* timeline;
    const char* error;
  };
  // "t" is the name handed to parse_timeline, followed by the line number. Blank lines and #
  // comments count as lines, so an error after one of them is on t:2. 1e400 overflows a double,
  // while 1e300 fits a double but neither a float axis nor a 32-bit argument.
  const Case cases[] = {
      {"0.5 jump Jump\n", "t:1: unknown op \"jump\""},
      {"x axis Horizontal 1\n", "t:1: expected a finite time in seconds, got \"x\""},
      {"\n1 axis Horizontal\n", "t:2: expected: <time> axis <name> <value> (a finite number)"},
      {"1 key_press Banana\n", "t:1: unknown key \"Banana\""},
      // A NaN time would block every later event; an infinite axis poisons the camera.
      {"nan press Jump\n", "t:1: expected a finite time in seconds, got \"nan\""},
      {"inf press Jump\n", "t:1: expected a finite time in seconds, got \"inf\""},
      {"1e400 press Jump\n", "t:1: expected a finite time in seconds, got \"1e400\""},
      {"1 axis \"Mouse X\" inf\n", "t:1: expected: <time> axis <name> <value> (a finite number)"},
      {"1 axis \"Mouse X\" nan\n", "t:1: expected: <time> axis <name> <value> (a finite number)"},
      {"1 axis \"Mouse X\" 1e300\n", "t:1: expected: <time> axis <name> <value> (a finite number)"},
      {"# quest\n2 call Score StoreCounter Add 1e300\n",
       "t:2: StoreCounter.Add takes a 32-bit integer, got \"1e300\""},
      {"2 call Score StoreCounter Add 2.5\n", "t:1: StoreCounter.Add takes a 32-bit integer, got \"2.5\""},
  };
  register_game_types();  // call arguments are checked against the method's parameter
  for (auto& c : cases) {
    std::vector<TimelineEvent> events;
    std::string error;
    EXPECT_FALSE(parse_timeline(c.timeline, "t", events, error));
    EXPECT_EQ(error, c.error);
  }
  SimOptions o = walk_options();
  o.presets = {"score=abc"};
  EXPECT_EQ(run_sim(o).exit_code, 2);
  // The number is NaN with the float suffix; it is refused just like text that is no number at
  // all.
  o.presets = {"currunt_exp__bar=nanf"};
  EXPECT_EQ(run_sim(o).exit_code, 2);
  // Presets are cleared so that the scene name is the only thing wrong.
  o.presets = {};
  o.scene = "Nope";
  SimResult r = run_sim(o);
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_NE(r.error.find("unknown scene"), std::string::npos);
}

// Every flag is checked before the run: exit 2 with a message, at once.
// The simulator writes its dump object by object; the text must be what the
// whole dump would print, whatever the keys and however many objects.
TEST(SimTest, TheStreamedDumpIsTheWholeDumpPrinted) {
  // Each case changes the same walk options before both of its runs.
  const std::pair<const char*, std::function<void(SimOptions&)>> cases[] = {
      {"a timeline", [](SimOptions&) {}},
      {"a bot, whose key comes first", [](SimOptions& o) { o.bot_seed = 3; }},
      {"no objects left", [](SimOptions& o) {
         // Leaves the object list empty at the end. An empty JSON array prints as [] on one line,
         // a form that writing object by object has to produce too.
         o.after_frame = [](World& w) {
           for (GameObject* r : w.roots()) w.destroy(r);
         };
       }},
  };
  for (const auto& [name, change] : cases) {
    SCOPED_TRACE(name);
    SimOptions o = walk_options();
    change(o);
    // The first run keeps its dump in memory and the second streams it. The text can only match
    // because equal options give equal runs.
    SimResult whole = run_sim(o);
    ASSERT_EQ(whole.exit_code, 0) << whole.error;
    std::ostringstream streamed;
    o.dump_to = &streamed;
    SimResult r = run_sim(o);
    ASSERT_EQ(r.exit_code, 0) << r.error;
    // A streamed dump is not kept in the result as well.
    EXPECT_TRUE(r.dump.is_null());
    EXPECT_EQ(streamed.str(), whole.dump.dump(2) + "\n");
  }
}

TEST(SimTest, BadFlagsExitTwoWithAMessageBeforeTheRun) {
  // Ends in a space so that each case's flags can be appended directly.
  std::string sim = std::string(PQ_SIM_BINARY) + " --content " + PQ_FIXTURES_DIR + " --scene Alpha ";
  std::string out = testing::TempDir() + "pq_sim_flag_err.txt";
  struct Case {
    const char* flags;
    const char* message;
  };
  // Messages are matched as parts of stderr. 1e-300 is a valid frame time on its own, but 10 s of
  // it would need 1e301 frames, so that check has to look at both flags together. The long seed
  // exceeds 64 bits, and /tmp exists but is a directory.
  const Case cases[] = {
      {"--duration inf", "--duration must be a finite number"},
      {"--duration nan", "--duration must be a finite number"},
      {"--duration -1", "--duration must be a finite number"},
      {"--dt 0", "--dt must be a finite number above 0"},
      {"--dt nan", "--dt must be a finite number above 0"},
      {"--dt 1e-300 --duration 10", "more than 10^9 frames"},
      {"--dt abc", "--dt"},
      {"--seed -1", "--seed -1: expected a whole number"},
      {"--seed 99999999999999999999999", "--seed 99999999999999999999999: expected a whole number"},
      {"--bot -3", "--bot -3: expected a whole number"},
      {"--stay", "--stay needs --bot"},
      {"--no-such-flag", "no-such-flag"},
      {"--dump /no/such/folder/d.json", "--dump /no/such/folder/d.json: cannot be written"},
      {"--timeline /tmp", "--timeline /tmp: not a readable file"},
      {"--set score=1e400f", "--set score=1e400f"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    // Stderr goes to one file that the shell empties for each command, so a message from an
    // earlier case cannot satisfy a later one.
    std::string cmd = sim + c.flags + " > /dev/null 2> " + out;
    int status = std::system(cmd.c_str());
    // std::system returns a wait status, not the exit code, so the code has to be unpacked first.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    std::string err = read_file(out);
    EXPECT_NE(err.find(c.message), std::string::npos) << err;
  }
  // A huge frame time runs (the fixed steps per frame are capped) and returns.
  std::string cmd = sim + "--dt 3600 --duration 7200 > /dev/null 2> " + out;
  // 7200 s at 3600 s a frame is only two frames, each far longer than a fixed step.
  EXPECT_EQ(std::system(cmd.c_str()), 0) << read_file(out);
}

}  // namespace
}  // namespace pq

namespace pq {
namespace {

TEST(SimTest, TimelineCompletesTheFirstQuestOfTheHub) {
  SimOptions o;
  o.content = PQ_FIXTURES_DIR;
  o.scene = "QuestHub";
  // Leaves one second after the OK at 4 s for the pop-up to close.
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
  // A closed pop-up is still listed in the dump, so it is found and its active flag tells the
  // state.
  const auto* info = find_object(r.dump, "Popups/Info");
  ASSERT_NE(info, nullptr);
  EXPECT_EQ((*info)["active"], false);  // closed by the OK at 4 s
  EXPECT_EQ((*find_object(r.dump, "Quest/Target"))["components"][0]["fields"]["text"], "1");
}

}  // namespace
}  // namespace pq

namespace pq {
namespace {

// Returns the fields of the first component of this type on the object, or null if either is
// missing. Like find_object(), it points into `dump`.
const nlohmann::json* component(const nlohmann::json& dump, const std::string& path, const std::string& type) {
  const auto* o = find_object(dump, path);
  if (!o) return nullptr;
  for (auto& c : (*o)["components"])
    if (c["type"] == type) return &c["fields"];
  return nullptr;
}

TEST(SimTest, EveryServiceShowsItsStateInTheDump) {
  SimOptions o;
  // The content root is a subfolder with its own scene, so the timeline's path has to include it
  // too.
  o.content = std::string(PQ_FIXTURES_DIR) + "/media";
  o.scene = "Services";
  o.duration = 3.0;
  o.timeline = std::string(PQ_FIXTURES_DIR) + "/media/services.timeline";
  SimResult r = run_sim(o);
  ASSERT_EQ(r.exit_code, 0) << r.error;
  const auto& d = r.dump;
  // No service may log anything; if one does, the failure prints the whole log.
  EXPECT_TRUE(d["log"].empty()) << d["log"].dump();

  // Physics: the crate fell onto the ground; the cat's controller stands on it.
  EXPECT_NEAR((*find_object(d, "Crate"))["position"][1].get<float>(), 0.5f, 0.05f);
  // Navigation: the guard walked round the wall towards its destination.
  EXPECT_GT((*find_object(d, "Guard"))["position"][2].get<float>(), 3.0f);
  // Input moved the cat forward.
  EXPECT_NEAR((*find_object(d, "Cat"))["position"][2].get<float>(), 2.0f, 0.1f);
  // UI: the button press played the cat's own clip.
  EXPECT_EQ((*component(d, "Hud/Meow", "Button"))["presses"], 1);
  // Stops the test on a wrong count, because the next lines index the first entry.
  ASSERT_EQ(d["sounds"].size(), 1u);
  EXPECT_EQ(d["sounds"][0]["clip"], "meow");
  EXPECT_EQ(d["sounds"][0]["source"], "Cat");
  // Animation and render state.
  EXPECT_EQ((*component(d, "Zone", "ParticleEffect"))["playing"], false);
  EXPECT_EQ((*component(d, "Sun", "Light"))["shadows"], "soft");
  EXPECT_EQ((*component(d, "Cat/Model", "Animator"))["state"], "Idle");
  // Only the presence of this component and of the two sections below is checked, not their
  // contents.
  EXPECT_TRUE(component(d, "Cat/Model", "ClipPlayer") != nullptr);
  EXPECT_TRUE(d.contains("ads"));
  EXPECT_TRUE(d.contains("os"));
}

}  // namespace
}  // namespace pq
