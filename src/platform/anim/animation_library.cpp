/*
 * Builds clip data and checked animator graphs from asset entries on first request and caches the
 * answers by name, failures included. A graph is parsed in a fixed order, bools and states before
 * transitions, because transitions refer to both by name and are resolved to indices on the spot.
 * States take their clip data from the same library. The first error stops the parse with a path
 * into the JSON, which is logged once, and the animator is then null.
 */
#include "platform/anim/animation_library.h"

#include <algorithm>

#include "platform/base/log.h"
#include "platform/runtime/content.h"
#include "platform/runtime/world.h"

namespace pq {

// The result points into states, so it lasts only until that vector grows.
const AnimatorStateDef* AnimatorGraph::find_state(const std::string& state) const {
  for (const auto& s : states)
    if (s.name == state) return &s;
  return nullptr;
}

const std::pair<std::string, bool>* AnimatorGraph::find_bool(const std::string& name) const {
  for (const auto& b : bools)
    if (b.first == name) return &b;
  return nullptr;
}

namespace {

using Json = nlohmann::json;

// Reads a bool map {"run": true, ...}; false with `error` set on a bad entry.
bool read_bool_map(const Json& j, const std::string& where,
                   std::vector<std::pair<std::string, bool>>& out, std::string& error) {
  if (!j.is_object()) {
    error = where + ": expected an object of name: true or false";
    return false;
  }
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (!it.value().is_boolean()) {
      error = where + "/" + it.key() + ": expected true or false";
      return false;
    }
    // The JSON library keeps object keys sorted, so entries arrive in key order, not file order:
    // {"run": true, "jump": false} gives jump, then run. Entries read before a bad one stay in
    // out.
    out.emplace_back(it.key(), it.value().get<bool>());
  }
  return true;
}

// On false, g is left partly filled and must be thrown away.
bool parse_graph(AnimationLibrary& library, const Json& data, AnimatorGraph& g,
                 std::string& error) {
  static const std::vector<std::string> kKeys{"default_state", "bools", "states", "transitions"};
  // A misspelt top-level key fails the graph instead of being silently ignored.
  for (auto it = data.begin(); it != data.end(); ++it)
    if (std::find(kKeys.begin(), kKeys.end(), it.key()) == kKeys.end()) {
      error = "/" + it.key() + ": unknown key";
      return false;
    }
  if (data.contains("bools") && !read_bool_map(data["bools"], "/bools", g.bools, error))
    return false;
  if (!data.contains("states") || !data["states"].is_array() || data["states"].empty()) {
    error = "/states: expected a non-empty list of states";
    return false;
  }
  const Json& states = data["states"];
  for (size_t i = 0; i < states.size(); ++i) {
    std::string where = "/states/" + std::to_string(i);
    const Json& s = states[i];
    if (!s.is_object() || !s.contains("name") || !s["name"].is_string() ||
        s["name"].get<std::string>().empty()) {
      error = where + "/name: expected a non-empty text";
      return false;
    }
    AnimatorStateDef def;
    def.name = s["name"];
    // Lookups by name return the first match, so a second state of the same name could never be
    // reached by a transition.
    if (g.find_state(def.name)) {
      error = where + "/name: duplicate state \"" + def.name + "\"";
      return false;
    }
    if (s.contains("speed")) {
      if (!s["speed"].is_number()) {
        error = where + "/speed: expected a number";
        return false;
      }
      def.speed = s["speed"].get<float>();
    }
    // A missing or null clip is allowed and leaves the state's clip fields at their defaults; a
    // name that does not resolve to a clip fails the whole graph.
    if (s.contains("clip") && !s["clip"].is_null()) {
      const ClipInfo* clip =
          s["clip"].is_string() ? library.clip(s["clip"].get<std::string>()) : nullptr;
      if (!clip) {
        error = where + "/clip: expected the name of an animation clip";
        return false;
      }
      def.clip = clip->name;
      // Length and loop are copied, so the finished graph needs no pointer into the clip cache.
      def.length = clip->length;
      def.loop = clip->loop;
    }
    g.states.push_back(std::move(def));
  }
  // The first state in the list is the default unless the file names another.
  g.default_state = g.states.front().name;
  if (data.contains("default_state")) {
    if (!data["default_state"].is_string() ||
        !g.find_state(data["default_state"].get<std::string>())) {
      error = "/default_state: expected the name of one of the states";
      return false;
    }
    g.default_state = data["default_state"];
  }
  if (!data.contains("transitions")) return true;
  const Json& transitions = data["transitions"];
  if (!transitions.is_array()) {
    error = "/transitions: expected a list";
    return false;
  }
  for (size_t i = 0; i < transitions.size(); ++i) {
    std::string where = "/transitions/" + std::to_string(i);
    const Json& t = transitions[i];
    if (!t.is_object()) {
      error = where + ": expected an object";
      return false;
    }
    AnimatorTransition tr;
    // A transition without "from" gets "*", which skips the state lookup and leaves from_index at
    // its default.
    tr.from = t.value("from", std::string("*"));
    if (tr.from != "*" && !g.find_state(tr.from)) {
      error = where + "/from: no state \"" + tr.from + "\"";
      return false;
    }
    if (!t.contains("to") || !t["to"].is_string() || !g.find_state(t["to"].get<std::string>())) {
      error = where + "/to: expected the name of one of the states";
      return false;
    }
    tr.to = t["to"];
    if (t.contains("when")) {
      if (!read_bool_map(t["when"], where + "/when", tr.when, error)) return false;
      // The index step below uses find_bool's result unchecked, so each name has to be proved
      // known here.
      for (auto& [name, value] : tr.when)
        if (!g.find_bool(name)) {
          error = where + "/when/" + name + ": no bool parameter \"" + name + "\"";
          return false;
        }
    }
    // Subtracting the start of the vector turns a found pointer into its index: with states idle,
    // walk and run, "run" gives 2. This holds because states and bools are complete and no longer
    // grow.
    if (tr.from != "*") tr.from_index = static_cast<int>(g.find_state(tr.from) - g.states.data());
    tr.to_index = static_cast<int>(g.find_state(tr.to) - g.states.data());
    // With the sorted bools jump and run, {"run": true} becomes the pair (1, true).
    for (auto& [name, value] : tr.when)
      tr.when_index.emplace_back(static_cast<int>(g.find_bool(name) - g.bools.data()), value);
    if (t.contains("at_end")) {
      if (!t["at_end"].is_boolean()) {
        error = where + "/at_end: expected true or false";
        return false;
      }
      tr.at_end = t["at_end"];
    }
    g.transitions.push_back(std::move(tr));
  }
  return true;
}

}  // namespace

// A name that is missing or of another kind is remembered as an empty entry, so the assets are
// searched once per name. Nothing is logged for it here; the caller gets null and reports it.
const ClipInfo* AnimationLibrary::clip(const std::string& name) {
  auto it = clips_.find(name);
  if (it != clips_.end()) return it->second ? &*it->second : nullptr;
  std::optional<ClipInfo> info;
  const AssetEntry* e = content_.assets().find(name);
  if (e && e->kind == AssetKind::AnimationClip) {
    info = ClipInfo{name};
    const auto& data = e->data;
    if (data.contains("length")) {
      // A bad length or loop does not reject the clip: a length of 0 or -2 is logged and the
      // default stays.
      if (data["length"].is_number() && data["length"].get<float>() > 0.0f)
        info->length = data["length"].get<float>();
      else
        log_.once("anim-clip:" + name, "assets.json: animation clip \"" + name +
                                           "\": /length: expected a number above 0; using 1");
    }
    if (data.contains("loop")) {
      if (data["loop"].is_boolean())
        info->loop = data["loop"].get<bool>();
      else
        log_.once("anim-clip-loop:" + name, "assets.json: animation clip \"" + name +
                                                "\": /loop: expected true or false; using false");
    }
  }
  auto& slot = clips_[name];
  slot = std::move(info);
  return slot ? &*slot : nullptr;
}

std::shared_ptr<const AnimatorGraph> AnimationLibrary::animator(const std::string& name) {
  auto it = animators_.find(name);
  if (it != animators_.end()) return it->second;
  std::shared_ptr<const AnimatorGraph> result;
  const AssetEntry* e = content_.assets().find(name);
  if (!e || e->kind != AssetKind::Animator) {
    log_.once("animator-asset:" + name, "assets.json: no animator asset \"" + name + "\"");
  } else {
    auto g = std::make_shared<AnimatorGraph>();
    g->name = name;
    std::string error;
    // The graph is handed over only after a full parse, so callers never see a partly filled one.
    if (parse_graph(*this, e->data, *g, error))
      result = std::move(g);
    else
      log_.once("animator-asset:" + name, "assets.json: animator \"" + name + "\": " + error);
  }
  // Null is stored too, so a broken animator is parsed once and later requests get null straight
  // away.
  animators_[name] = result;
  return result;
}

// The first call for a world creates its library and later calls find it, so caches are not shared
// between worlds.
AnimationLibrary& animation_library(World& world) {
  if (auto* lib = world.find_service<AnimationLibrary>()) return *lib;
  return world.emplace_service<AnimationLibrary>(world.content(), world.log());
}

}  // namespace pq
