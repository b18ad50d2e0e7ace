#include "sim/sim_run.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include "game/register_types.h"
#include "platform/ads/ads.h"
#include "platform/audio/audio_backend.h"
#include "platform/os/os.h"
#include "platform/render/material.h"
#include "platform/runtime/content.h"
#include "platform/runtime/dump.h"
#include "platform/runtime/scene_manager.h"
#include "platform/runtime/world.h"
#include "platform/store/store.h"
#include "platform/ui/ui.h"
#include "sim/bot.h"
#include "sim/timeline.h"

namespace pq {

namespace {

bool apply_preset(Store& store, const std::string& preset, std::string& error) {
  size_t eq = preset.find('=');
  if (eq == std::string::npos || eq == 0) {
    error = "--set " + preset + ": expected key=value";
    return false;
  }
  std::string key = preset.substr(0, eq), value = preset.substr(eq + 1);
  int32_t i;
  auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), i);
  if (ec == std::errc() && p == value.data() + value.size()) {
    store.set_int(key, i);
    return true;
  }
  if (!value.empty() && (value.back() == 'f' || value.back() == 'F')) {
    float f;
    std::string digits = value.substr(0, value.size() - 1);
    auto [q, ec2] = std::from_chars(digits.data(), digits.data() + digits.size(), f);
    if (ec2 == std::errc() && q == digits.data() + digits.size()) {
      store.set_float(key, f);
      return true;
    }
  }
  error = "--set " + preset + ": expected an integer (3) or a float with f (0.5f)";
  return false;
}

}  // namespace

SimResult run_sim(const SimOptions& o) {
  SimResult result;
  auto fail = [&](std::string why) {
    result.exit_code = 2;
    result.error = std::move(why);
    return result;
  };
  if (!(o.dt > 0.0) || !(o.duration >= 0.0)) return fail("--dt must be above 0 and --duration at least 0");
  if (!(o.screen.x >= 1.0f) || !(o.screen.y >= 1.0f)) return fail("--screen must be at least 1x1 pixels");

  register_game_types();
  Log log;
  log.set_echo(o.echo_log);
  Content content(o.content);
  content.load(log);

  std::unique_ptr<Store> store;
  if (o.store_folder) {
    store = open_sqlite_store(*o.store_folder, log);
    if (!store) return fail("cannot open a store in " + *o.store_folder);
  } else {
    store = std::make_unique<MemoryStore>();
  }
  std::string error;
  for (auto& p : o.presets)
    if (!apply_preset(*store, p, error)) return fail(error);

  std::vector<TimelineEvent> events;
  if (o.timeline && !load_timeline(*o.timeline, events, error)) return fail(error);

  World world(content, *store, log, o.seed);
  world.scenes().set_deterministic(true);
  ui_of(world).set_screen_size(o.screen);
  if (!world.scenes().load_now(o.scene)) return fail(log.lines().empty() ? "cannot load the scene" : log.lines().back());

  TimelinePlayer timeline(std::move(events));
  uint64_t frames = static_cast<uint64_t>(std::llround(o.duration / o.dt));
  uint64_t frame = 0;
  std::optional<Bot> bot;
  if (o.bot_seed) bot.emplace(*o.bot_seed);
  world.input_poll = [&](Input&) {
    if (bot) bot->act(world);
    // Frame k covers times up to k * dt: events before its end apply now.
    timeline.poll(world, static_cast<double>(frame + 1) * o.dt);
  };
  // A quit request (the back key on the menu) ends the run like it ends the game.
  for (frame = 0; frame < frames && !os(world).quit_requested(); ++frame) world.step(static_cast<float>(o.dt));

  result.dump = nlohmann::json::object();
  result.dump["scene"] = world.scenes().current();
  result.dump["frames"] = frame;
  result.dump["time"] = world.time().time();
  result.dump["store"] = dump_store(*store);
  result.dump["objects"] = dump_objects(world);
  result.dump["sounds"] = dump_audio(world);
  result.dump["materials"] = dump_materials(world);
  result.dump["ads"] = dump_ads(world);
  result.dump["os"] = dump_os(world);
  result.dump["log"] = log.lines();
  return result;
}

}  // namespace pq
