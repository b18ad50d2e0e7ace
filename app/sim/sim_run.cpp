/*
 * Runs one scene without a window in equal time steps and turns the end state into JSON. run_sim
 * puts the presets into the store, loads the scene, and steps the world while the random player
 * and the timeline feed its input. No clock is read: time comes from dt alone and scene loads are
 * set to be deterministic. The dump leaves in one of two ways, whole in the result or streamed
 * through write_dump, and both must describe the same document.
 */
#include "sim/sim_run.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <ostream>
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

// "key=3" is an integer, "key=0.5f" a float.
bool parse_preset(const std::string& preset, std::string& key, Store::Value& value, std::string& error) {
  size_t eq = preset.find('=');
  // An equals sign in first place would mean an empty key, so it is refused like a missing one.
  if (eq == std::string::npos || eq == 0) {
    error = "--set " + preset + ": expected key=value";
    return false;
  }
  key = preset.substr(0, eq);
  std::string text = preset.substr(eq + 1);
  int32_t i;
  // The integer counts only if it uses up the whole text. "3" does; "0.5f" stops at the point and
  // goes on to the float branch; 3000000000 does not fit 32 bits and, having no f, ends as an
  // error.
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), i);
  if (ec == std::errc() && p == text.data() + text.size()) {
    value = i;
    return true;
  }
  if (!text.empty() && (text.back() == 'f' || text.back() == 'F')) {
    float f;
    // from_chars does not take the suffix, so it is cut off first. It does accept "inf" and "nan",
    // which is why the result must also be finite.
    std::string digits = text.substr(0, text.size() - 1);
    auto [q, ec2] = std::from_chars(digits.data(), digits.data() + digits.size(), f);
    if (ec2 == std::errc() && q == digits.data() + digits.size() && std::isfinite(f)) {
      value = f;
      return true;
    }
  }
  error = "--set " + preset + ": expected a 32-bit integer (3) or a finite float with f (0.5f)";
  return false;
}

// `value` as dump(2) prints it, nested `depth` levels deep. Strings never
// hold a raw newline, so every newline starts a line to indent.
void write_indented(std::ostream& out, const nlohmann::json& value, int depth) {
  std::string text = value.dump(2);
  // The first line gets no padding because the caller has already placed it after a key or an
  // indent. At depth 2 each later line is moved in by four spaces.
  std::string pad(static_cast<size_t>(2 * depth), ' ');
  size_t start = 0;
  for (size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1) {
    out.write(text.data() + start, static_cast<std::streamsize>(nl + 1 - start));
    out << pad;
  }
  out.write(text.data() + start, static_cast<std::streamsize>(text.size() - start));
}

// The whole dump, byte for byte as `rest` with "objects" added would print,
// with the objects made and written one at a time.
void write_dump(std::ostream& out, const nlohmann::json& rest, const World& world) {
  out << "{\n";
  bool first = true, objects_done = false;
  // Writes the separator along with the key, so there is no comma before the first entry or after
  // the last.
  auto key = [&](const std::string& k) {
    out << (first ? "  " : ",\n  ") << nlohmann::json(k).dump() << ": ";
    first = false;
  };
  auto objects = [&] {
    key("objects");
    bool any = false;
    each_object_dump(world, [&](const nlohmann::json& entry) {
      out << (any ? ",\n    " : "[\n    ");
      write_indented(out, entry, 2);
      any = true;
    });
    // An empty list prints as [] on one line, as dump(2) would print it.
    out << (any ? "\n  ]" : "[]");
    objects_done = true;
  };
  for (auto& [k, v] : rest.items()) {  // in key order, as a JSON object prints
    // Objects go in just before the first key that sorts after them: with the keys run_sim makes,
    // after "materials" and before "os". `rest` must not hold an "objects" key itself, or it would
    // appear twice.
    if (!objects_done && k > "objects") objects();
    key(k);
    write_indented(out, v, 1);
  }
  // Covers the case where no key sorts after "objects".
  if (!objects_done) objects();
  out << "\n}\n";
}

}  // namespace

std::string check_sim_options(const SimOptions& o) {
  if (!std::isfinite(o.dt) || !(o.dt > 0.0)) return "--dt must be a finite number above 0";
  if (!std::isfinite(o.duration) || !(o.duration >= 0.0)) return "--duration must be a finite number, 0 or more";
  // Bounds the frame count before run_sim rounds it to an integer. A tiny dt can make the quotient
  // infinite, and that fails here too.
  if (o.duration / o.dt > kMaxSimFrames) return "--duration / --dt gives more than 10^9 frames";
  if (o.timeline) {
    std::error_code ec;
    // The error_code form reports a bad path as false instead of throwing.
    if (!std::filesystem::is_regular_file(*o.timeline, ec)) return "--timeline " + *o.timeline + ": not a readable file";
  }
  std::string key, error;
  Store::Value value;
  // Parsed only to find errors; run_sim parses the presets again when it stores them.
  for (auto& p : o.presets)
    if (!parse_preset(p, key, value, error)) return error;
  if (o.bot_stays && !o.bot_seed) return "a staying bot needs a bot seed";
  // Written as a negated comparison so that NaN, for which each comparison is false, is refused as
  // well.
  if (!(o.screen.x >= 1.0f) || !(o.screen.y >= 1.0f)) return "--screen must be at least 1x1 pixels";
  return {};
}

SimResult run_sim(const SimOptions& o) {
  SimResult result;
  auto fail = [&](std::string why) {
    result.exit_code = 2;
    result.error = std::move(why);
    return result;
  };
  if (std::string why = check_sim_options(o); !why.empty()) return fail(why);

  register_game_types();
  Log log;
  log.set_echo(o.echo_log);
  Content content(o.content);
  content.load(log);

  std::unique_ptr<Store> store;
  if (o.store_folder) {
    store = open_sqlite_store(*o.store_folder, log);
  } else {
    store = std::make_unique<MemoryStore>(&log);
  }
  std::string error;
  // Set after the store is opened and before the world exists, so a preset replaces a value saved
  // under the same key and is there when the scene loads.
  for (auto& p : o.presets) {
    std::string key;
    Store::Value value;
    parse_preset(p, key, value, error);  // checked above
    if (auto* i = std::get_if<int32_t>(&value)) store->set_int(key, *i);
    else store->set_float(key, std::get<float>(value));
  }
  store->end_frame();

  std::vector<TimelineEvent> events;
  if (o.timeline && !load_timeline(*o.timeline, events, error)) return fail(error);

  // Content, store and log are declared earlier, so they are destroyed after the world that was
  // given them.
  World world(content, *store, log, o.seed);
  world.scenes().set_deterministic(true);
  ui_of(world).set_screen_size(o.screen);
  if (!world.scenes().load_now(o.scene)) return fail(log.lines().empty() ? "cannot load the scene" : log.lines().back());

  TimelinePlayer timeline(std::move(events));
  // Rounded, not cut, so a quotient a hair under 600 still gives 600 frames. A duration of 0 gives
  // none, and the dump then shows the scene as loaded.
  uint64_t frames = static_cast<uint64_t>(std::llround(o.duration / o.dt));
  uint64_t frame = 0;
  std::optional<Bot> bot;
  if (o.bot_seed) bot.emplace(*o.bot_seed, o.bot_stays);
  world.input_poll = [&](Input&) {
    // The bot acts before the timeline, so scripted events are applied after its random input in
    // the same frame.
    if (bot) bot->act(world);
    // Frame k covers times up to k * dt: events before its end apply now.
    timeline.poll(world, static_cast<double>(frame + 1) * o.dt);
  };
  // A quit request (the back key on the menu) ends the run like it ends the game.
  // A staying bot takes back a quit it caused, in its next input poll.
  for (frame = 0; frame < frames && (!os(world).quit_requested() || (bot && bot->stays())); ++frame) {
    world.step(static_cast<float>(o.dt));
    if (o.after_frame) o.after_frame(world);
  }

  nlohmann::json dump = nlohmann::json::object();
  dump["scene"] = world.scenes().current();
  // The steps that were really run, fewer than asked for when a quit request ended the loop.
  dump["frames"] = frame;
  dump["time"] = world.time().time();
  dump["store"] = dump_store(*store);
  dump["sounds"] = dump_audio(world);
  dump["materials"] = dump_materials(world);
  dump["ads"] = dump_ads(world);
  dump["os"] = dump_os(world);
  if (bot) dump["bot"] = {{"stays", bot->stays()}, {"avoided", bot->avoided()}};
  dump["log"] = log.lines();
  if (o.dump_to) {
    write_dump(*o.dump_to, dump, world);
  } else {
    dump["objects"] = dump_objects(world);
    result.dump = std::move(dump);
  }
  return result;
}

}  // namespace pq
