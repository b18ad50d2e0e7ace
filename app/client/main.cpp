// pawquest: the desktop client. Flags, controls and what it draws: docs/client.md.

#include <CLI/CLI.hpp>

#include "client/client_run.h"
#include "platform/runtime/heap_pages.h"

int main(int argc, char** argv) {
  pq::back_heap_with_huge_pages();  // before the first scene: see heap_pages.h
  pq::ClientOptions o;
  // Flags for optional settings are read into plain strings and copied over after parsing, so a
  // flag that was not given leaves its optional unset and run_client uses its default.
  std::string store;
  std::string screenshot;
  std::string timeline;
  CLI::App app{"Paw Quest"};
  app.add_option("--content", o.content, "content folder")->capture_default_str();
  app.add_option("--scene", o.scene, "scene to start (default: Startup, else MainScene, else Sandbox)");
  app.add_option("--store", store, "store folder (default: $XDG_DATA_HOME/pawquest)");
  app.add_option("--width", o.width, "window width")->capture_default_str();
  app.add_option("--height", o.height, "window height")->capture_default_str();
  app.add_option("--frames", o.frames,
                 "run this many fixed frames, then stop (0: play until closed)")
      ->capture_default_str();
  app.add_option("--screenshot", screenshot,
                 "after the last of --frames, write the window as this PNG");
  std::string shots;
  app.add_option("--shots", shots, "with --frames: write a PNG into this folder every --shot-every seconds");
  app.add_option("--shot-every", o.shots_every, "seconds of game time between --shots pictures")
      ->capture_default_str();
  app.add_option("--timeline", timeline, "scripted input (the simulator's timeline format)");
  app.add_option("--seed", o.seed, "random seed")->capture_default_str();
  app.add_flag("--status-line", o.status_line, "show the status line from the start (F3 toggles it)");
  std::string frame_stats;
  app.add_option("--frame-stats", frame_stats,
                 "write each frame's time to the end of its GPU work, draw calls and triangles (CSV)");
  bool no_pacing = false;
  app.add_flag("--no-pacing", no_pacing, "play without vsync or the 60 fps cap");
  // The macro returns from main by itself on --help or a bad flag, with the exit code CLI11
  // chooses. Nothing below runs in that case.
  CLI11_PARSE(app, argc, argv);
  if (!store.empty()) o.store = store;
  o.pacing = !no_pacing;
  if (!frame_stats.empty()) o.frame_stats = frame_stats;
  if (!screenshot.empty()) o.screenshot = screenshot;
  if (!timeline.empty()) o.timeline = timeline;
  if (!shots.empty()) o.shots_folder = shots;
  // The pictures are timed and named by frame count times 1/60 s. That matches game time only when
  // each step is fixed, which a frame count guarantees.
  if (o.shots_folder && o.frames <= 0) {
    std::fprintf(stderr, "pawquest: --shots needs --frames N\n");
    return 2;
  }
  // Without a frame count no frame is ever the last one, so the picture would never be written.
  if (o.screenshot && o.frames <= 0) {
    std::fprintf(stderr, "pawquest: --screenshot needs --frames N\n");
    return 2;
  }
  return pq::run_client(o);
}
