// pawquest-sim: runs a scene headless and writes a JSON dump of the store,
// every object and the log. Flags and formats: docs/simulator.md.

#include <CLI/CLI.hpp>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <iostream>

#include "platform/runtime/heap_pages.h"
#include "sim/sim_run.h"

namespace {

int bad_flag(const std::string& why) {
  std::fprintf(stderr, "pawquest-sim: %s\n", why.c_str());
  return 2;
}

// Digits only: CLI11 would take "-1" as the largest seed.
bool parse_seed(const std::string& text, uint64_t& out) {
  // Parsing must also reach the end of the text, so "12x" fails, as does a number above 2^64-1,
  // which from_chars reports as out of range.
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return !text.empty() && ec == std::errc() && p == text.data() + text.size();
}

}  // namespace

int main(int argc, char** argv) {
  pq::back_heap_with_huge_pages();  // before the first scene: see heap_pages.h
  pq::SimOptions o;
  std::string dump_file;
  std::string store;
  // Seeds are read as text so that parse_seed, not CLI11, decides what is a valid number.
  std::string seed = "1";
  std::string bot_seed;
  CLI::App app{"Paw Quest headless simulator"};
  app.add_option("--content", o.content, "content folder")->capture_default_str();
  app.add_option("--scene", o.scene, "scene name (a file of content/scenes)")->required();
  app.add_option("--store", store, "store folder (default: an in-memory store)");
  app.add_option("--set", o.presets, "preset a key before the scene starts: key=3 or key=0.5f");
  app.add_option("--seed", seed, "random seed (0 to 2^64-1)")->capture_default_str();
  app.add_option("--dt", o.dt, "frame time in seconds")->capture_default_str();
  app.add_option("--duration", o.duration, "seconds to run")->capture_default_str();
  app.add_option("--timeline", o.timeline, "timeline file");
  app.add_option("--dump", dump_file, "write the dump here (default: standard output)");
  app.add_flag("--log", o.echo_log, "echo log lines to standard error as they happen");
  auto* bot = app.add_option("--bot", bot_seed, "add a random player with this seed (soak runs)");
  std::string screen;
  app.add_option("--screen", screen, "screen size in pixels the UI is laid out on, WxH (default 405x720)");
  app.add_flag("--stay", o.bot_stays, "the random player stays in the scene it started in (with --bot)");
  // Written out instead of using CLI11_PARSE so that a bad flag prints in this program's own form
  // and exits with 2. CallForHelp derives from ParseError, so it has to be caught first.
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    return bad_flag(e.what());
  }
  if (!parse_seed(seed, o.seed)) return bad_flag("--seed " + seed + ": expected a whole number from 0 to 2^64-1");
  // Tests whether the flag was given and not its value, so 0 is a usable bot seed.
  if (*bot) {
    uint64_t b = 0;
    if (!parse_seed(bot_seed, b)) return bad_flag("--bot " + bot_seed + ": expected a whole number from 0 to 2^64-1");
    o.bot_seed = b;
  }
  if (o.bot_stays && !o.bot_seed) return bad_flag("--stay needs --bot");
  if (!screen.empty()) {
    int w = 0, h = 0;
    char x = 0, extra = 0;
    // The fourth conversion is there to catch trailing text: "405x720" fills three fields and
    // passes, "405x720p" fills four and "405" only one, so both of those are refused.
    if (std::sscanf(screen.c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || x != 'x' || w < 1 || h < 1)
      return bad_flag("--screen " + screen + ": expected WxH, e.g. 405x720");
    o.screen = pq::vec2(static_cast<float>(w), static_cast<float>(h));
  }
  if (!store.empty()) o.store_folder = store;
  // run_sim makes the same check, but doing it here comes before the dump file is opened. Opening
  // empties that file, so a bad option leaves an earlier dump as it was.
  if (std::string why = pq::check_sim_options(o); !why.empty()) return bad_flag(why);

  // Opened before the run, so a dump that cannot be written is known at once.
  std::ofstream out;
  if (!dump_file.empty()) {
    // Binary mode keeps newlines from being translated, so the file holds exactly the bytes
    // written.
    out.open(dump_file, std::ios::binary);
    if (!out) return bad_flag("--dump " + dump_file + ": cannot be written");
  }

  // Streamed as it is made: the dump of a large world is never held whole.
  o.dump_to = dump_file.empty() ? &std::cout : &out;
  pq::SimResult r = pq::run_sim(o);
  if (r.exit_code != 0) {
    std::fprintf(stderr, "pawquest-sim: %s\n", r.error.c_str());
    return r.exit_code;
  }
  if (dump_file.empty()) {
    std::cout.flush();
    return 0;
  }
  // Flushed before the test, since a full disk may show only when buffered bytes are written out.
  // Exit code 1 means that the run finished but its dump was not saved; 2 means that it could not
  // run.
  out.flush();
  if (!out) {
    std::fprintf(stderr, "pawquest-sim: cannot write %s\n", dump_file.c_str());
    return 1;
  }
  return 0;
}
