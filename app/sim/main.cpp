// pawquest-sim: runs a scene headless and writes a JSON dump of the store,
// every object and the log. Flags and formats: docs/simulator.md.

#include <CLI/CLI.hpp>
#include <cstdio>
#include <fstream>
#include <iostream>

#include "sim/sim_run.h"

int main(int argc, char** argv) {
  pq::SimOptions o;
  std::string dump_file;
  std::string store;
  CLI::App app{"Paw Quest headless simulator"};
  app.add_option("--content", o.content, "content folder")->capture_default_str();
  app.add_option("--scene", o.scene, "scene name (a file of content/scenes)")->required();
  app.add_option("--store", store, "store folder (default: an in-memory store)");
  app.add_option("--set", o.presets, "preset a key before the scene starts: key=3 or key=0.5f");
  app.add_option("--seed", o.seed, "random seed")->capture_default_str();
  app.add_option("--dt", o.dt, "frame time in seconds")->capture_default_str();
  app.add_option("--duration", o.duration, "seconds to run")->capture_default_str();
  app.add_option("--timeline", o.timeline, "timeline file");
  app.add_option("--dump", dump_file, "write the dump here (default: standard output)");
  app.add_flag("--log", o.echo_log, "echo log lines to standard error as they happen");
  uint64_t bot_seed = 0;
  auto* bot = app.add_option("--bot", bot_seed, "add a random player with this seed (soak runs)");
  std::string screen;
  app.add_option("--screen", screen, "screen size in pixels the UI is laid out on, WxH (default 405x720)");
  CLI11_PARSE(app, argc, argv);
  if (!screen.empty()) {
    int w = 0, h = 0;
    char x = 0, extra = 0;
    if (std::sscanf(screen.c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || x != 'x' || w < 1 || h < 1) {
      std::fprintf(stderr, "pawquest-sim: --screen %s: expected WxH, e.g. 405x720\n", screen.c_str());
      return 2;
    }
    o.screen = pq::vec2(static_cast<float>(w), static_cast<float>(h));
  }
  if (!store.empty()) o.store_folder = store;
  if (*bot) o.bot_seed = bot_seed;

  pq::SimResult r = pq::run_sim(o);
  if (r.exit_code != 0) {
    std::fprintf(stderr, "pawquest-sim: %s\n", r.error.c_str());
    return r.exit_code;
  }
  std::string text = r.dump.dump(2) + "\n";
  if (dump_file.empty()) {
    std::cout << text;
    return 0;
  }
  std::ofstream out(dump_file, std::ios::binary);
  out << text;
  if (!out) {
    std::fprintf(stderr, "pawquest-sim: cannot write %s\n", dump_file.c_str());
    return 1;
  }
  return 0;
}
