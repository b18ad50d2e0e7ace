/*
 * Runs the clips of one object as a set of states: play, cross_fade and stop change which states
 * run and where their weights head, and late_update moves time and weight each frame and then
 * records what each layer shows. The playing flags are mirrored in a bit mask, so begin and halt
 * change both, and replacing the states calls for a recount. Changes to what plays also go through
 * touch, which moves the version and lets the next history sample run.
 */
#include "platform/anim/clip_player.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "platform/anim/animation_library.h"
#include "platform/runtime/world.h"

namespace pq {

void ClipState::reflect(TypeBuilder<ClipState>& t) {
  t.field("name", &ClipState::name)
      .field("time", &ClipState::time)
      .field("speed", &ClipState::speed)
      .field("layer", &ClipState::layer)
      .field("weight", &ClipState::weight)
      .field("playing", &ClipState::playing);
}

void ClipPlayer::reflect(TypeBuilder<ClipPlayer>& t) {
  t.field("clip", &ClipPlayer::clip)
      .field("clips", &ClipPlayer::clips)
      .field("play_automatically", &ClipPlayer::play_automatically)
      .field("states", &ClipPlayer::states);
  t.method("play", &ClipPlayer::play).method("stop", &ClipPlayer::stop);
}

// One state per clip of `clip` and `clips`, keeping what a scene file or a
// copy set on states of the same name.
void ClipPlayer::rebuild_states() {
  built_ = true;
  touch();
  std::vector<std::string> names;
  if (clip) names.push_back(clip.name);
  for (const auto& c : clips)
    if (c && std::find(names.begin(), names.end(), c.name) == names.end()) names.push_back(c.name);

  AnimationLibrary& library = animation_library(world());
  decltype(states) built;
  for (const auto& name : names) {
    ClipState s;
    s.name = name;
    // Copies the whole old state; length and loop are then overwritten if the asset is found, and
    // otherwise stay as they were.
    for (const auto& old : states)
      if (old.name == name) s = old;
    if (const ClipInfo* info = library.clip(name)) {
      s.length = info->length;
      s.loop = info->loop;
    }
    s.target_weight = s.playing ? 1.0f : 0.0f;
    if (s.playing) {
      s.weight = std::clamp(s.weight, 0.0f, 1.0f);
      // With no fade under way nothing would raise a weight of 0, so a playing state starts at 1;
      // one set to 0.4 keeps 0.4.
      if (s.weight <= 0.0f) s.weight = 1.0f;
      // Serials follow the order of names, so of several playing clips on one layer the last
      // counts as newest.
      s.serial = ++next_serial_;
    }
    built.push_back(std::move(s));
  }
  for (const auto& old : states)
    if (std::find(names.begin(), names.end(), old.name) == names.end())
      world().log().once("clip-player:" + object().path() + ":" + old.name,
                         "ClipPlayer on " + object().path() + ": state \"" + old.name +
                             "\" names no clip of this player; ignored");
  states = std::move(built);
  count_playing();
}

void ClipPlayer::count_playing() {
  playing_bits_ = 0;
  // Stops at 64 because shifting a 64-bit value by 64 or more is undefined.
  for (size_t i = 0; i < states.size() && i < 64; ++i)
    if (states[i].playing) playing_bits_ |= uint64_t{1} << i;
  counted_data_ = states.data();
  counted_size_ = states.size();
  version_.bump();  // the states were replaced
}

// The index comes from the address, so `s` must be an element of `states`, not a copy.
void ClipPlayer::set_playing(const ClipState& s, bool playing) {
  auto i = static_cast<size_t>(&s - states.data());
  if (i >= 64) return;
  uint64_t bit = uint64_t{1} << i;
  playing_bits_ = playing ? playing_bits_ | bit : playing_bits_ & ~bit;
}

void ClipPlayer::awake() {
  rebuild_states();
  // Playing a clip that was restored as running would set its weight to 1 and halt the rest of its
  // layer.
  if (play_automatically && clip && !is_playing(clip.name)) play(clip.name);
}

const ClipState* ClipPlayer::find_state(const std::string& name) const {
  for (const auto& s : states)
    if (s.name == name) return &s;
  return nullptr;
}

ClipState* ClipPlayer::state(const std::string& name) {
  touch();  // the caller may change its layer
  return lookup(name);
}

ClipState* ClipPlayer::lookup(const std::string& name) {
  // Lets requests work before awake. Awake builds again and replaces the storage, so pointers
  // taken earlier do not outlive it.
  if (!built_) rebuild_states();
  for (auto& s : states)
    if (s.name == name) return &s;
  world().log().once("clip-player:" + object().path() + ":" + name,
                     "ClipPlayer on " + object().path() + ": no clip \"" + name + "\"; ignored");
  return nullptr;
}

bool ClipPlayer::is_playing(const std::string& name) const {
  const ClipState* s = find_state(name);
  return s && s->playing;
}

bool ClipPlayer::shows(const std::string& name) const {
  const ClipState* s = find_state(name);
  return s && s->playing && s->target_weight > 0.0f;
}

// Leaves the target weight to the caller: with weight and target both 0, the next advance would
// halt the state again.
void ClipPlayer::begin(ClipState& s) {
  if (s.playing) return;
  touch();
  s.playing = true;
  set_playing(s, true);
  s.time = 0.0f;
  s.weight = 0.0f;
  s.serial = ++next_serial_;
}

void ClipPlayer::halt(ClipState& s) {
  touch();
  s.playing = false;
  set_playing(s, false);
  s.time = 0.0f;
  s.weight = 0.0f;
  s.target_weight = 0.0f;
  s.fade_rate = 0.0f;
}

void ClipPlayer::play(const std::string& name) {
  ClipState* s = lookup(name);
  if (!s) return;
  // begin does nothing for a clip that already plays, yet bringing back one that was fading out
  // changes what the layer shows.
  touch();
  for (auto& other : states)
    if (&other != s && other.layer == s->layer) halt(other);
  begin(*s);
  s->weight = 1.0f;
  s->target_weight = 1.0f;
  s->fade_rate = 0.0f;
}

void ClipPlayer::cross_fade(const std::string& name, float fade_seconds) {
  ClipState* s = lookup(name);
  if (!s) return;
  // Written as a negation so that NaN goes to play as well, along with zero and negative times
  // that would spoil the division below.
  if (!(fade_seconds > 0.0f)) {
    play(name);
    return;
  }
  // Already shown, or already being faded to: the fade under way stays as it is.
  if (s->playing && s->target_weight > 0.0f) return;
  // The rate is for a full swing of weight: a fade of 0.5 s gives 2 per second, so a clip at
  // weight 0.5 is gone after 0.25 s.
  float rate = 1.0f / fade_seconds;
  for (auto& other : states)
    if (&other != s && other.layer == s->layer && other.playing) {
      other.target_weight = 0.0f;
      other.fade_rate = rate;
    }
  begin(*s);
  touch();
  s->target_weight = 1.0f;
  // A clip called back before its fade-out took a step is still at 1 and needs no fade.
  s->fade_rate = s->weight < 1.0f ? rate : 0.0f;
}

void ClipPlayer::stop(const std::string& name) {
  if (ClipState* s = lookup(name)) halt(*s);
}

void ClipPlayer::stop_all() {
  for (auto& s : states) halt(s);
}

// Judges by target weight, not weight, so a cross-fade counts as showing the new clip from its
// start, while that clip is still at 0.
const ClipState* ClipPlayer::current_state(int32_t layer) const {
  const ClipState* best = nullptr;
  for (const auto& s : states)
    if (s.playing && s.layer == layer && s.target_weight > 0.0f &&
        (!best || s.serial > best->serial))
      best = &s;
  return best;
}

std::string ClipPlayer::current(int32_t layer) const {
  const ClipState* s = current_state(layer);
  return s ? s->name : std::string();
}

void ClipPlayer::advance(ClipState& s, float dt) {
  s.time += dt * s.speed;
  if (s.length > 0.0f && s.time >= s.length) {
    if (!s.loop) {
      // A clip that plays once stops at its end, as it would on screen.
      halt(s);
      return;
    }
    // Keeps the overshoot: time 1.3 in a clip of length 1.0 goes on from 0.3.
    s.time = std::fmod(s.time, s.length);
  }
  if (s.fade_rate > 0.0f) {
    float step = dt * s.fade_rate;
    // min and max land exactly on the target, which the equality test below relies on.
    s.weight = s.weight < s.target_weight ? std::min(s.target_weight, s.weight + step)
                                          : std::max(s.target_weight, s.weight - step);
    if (s.weight == s.target_weight) s.fade_rate = 0.0f;
  }
  if (s.target_weight <= 0.0f && s.weight <= 0.0f) halt(s);
}

void ClipPlayer::late_update() {
  float dt = world().time().delta_time();
  // Code outside may have replaced the vector, leaving the bits to describe the old states.
  if (states.data() != counted_data_ || states.size() != counted_size_) count_playing();
  if (states.size() > 64) {
    for (auto& s : states)
      if (s.playing) advance(s, dt);
  } else {
    // Walks a copy of the mask, since advance may halt a state and clear its bit. Each round drops
    // the lowest set bit: 1010 visits index 1, then 3.
    for (uint64_t bits = playing_bits_; bits; bits &= bits - 1)
      advance(states[static_cast<size_t>(std::countr_zero(bits))], dt);
  }
  sample_history();
}

void ClipPlayer::sample_history() {
  if (!changed_) return;  // the shown clips are the ones sampled last
  changed_ = false;
  double now = world().time().time();
  for (const auto& s : states) {
    // Layers are added but not removed, so one that no state uses any more is still compared and
    // becomes empty.
    auto it = shown_.find(s.layer);
    if (it == shown_.end()) shown_[s.layer] = {};
  }
  for (auto& [layer, shown] : shown_) {
    const ClipState* s = current_state(layer);
    std::pair<std::string, uint64_t> now_shown =
        s ? std::pair{s->name, s->serial} : std::pair<std::string, uint64_t>{};
    // The serial is compared too, so a clip stopped and started again between samples gets a new
    // line.
    if (now_shown == shown) continue;
    shown = now_shown;
    // A layer that fell silent is remembered as empty but adds no line.
    if (!s) continue;
    if (history_.size() >= kHistoryLimit) history_.erase(history_.begin());
    history_.push_back({s->name, layer, now});
  }
}

}  // namespace pq
