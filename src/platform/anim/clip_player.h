#pragma once
// A clip player: plays and cross-fades named clips, each with its own state
// (time, speed, layer, weight). Higher layers draw over lower ones; playing a
// clip stops, and cross-fading fades out, the other clips of its layer.
// Unknown clips are logged once and ignored. State only: the client turns
// the weighted clips into a pose.

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/anim/anim_version.h"
#include "platform/runtime/component.h"
#include "platform/runtime/slab.h"

namespace pq {

struct ClipState {
  // What the clock reads of each playing clip every frame comes first, in
  // as few cache lines as it takes.
  float time = 0.0f;  // seconds into the clip
  float speed = 1.0f;
  float weight = 0.0f;  // 0..1, moved by cross-fades
  bool playing = false;
  // Not reflected: from the clip asset, or bookkeeping of fades.
  bool loop = false;
  float length = 1.0f;
  float target_weight = 0.0f;
  float fade_rate = 0.0f;  // weight per second; 0: no fade under way

  std::string name;
  int32_t layer = 0;
  uint64_t serial = 0;  // not reflected: when it last started, to tell the newest clip of a layer
  static void reflect(TypeBuilder<ClipState>& t);
};

// One line of a clip player's history: a clip that became the one shown on its layer.
struct ClipEvent {
  std::string clip;
  int32_t layer = 0;
  double time = 0.0;  // scaled seconds
  bool operator==(const ClipEvent&) const = default;
};

class ClipPlayer : public Component {
  PQ_COMPONENT(ClipPlayer)
 public:
  static constexpr float kDefaultFade = 0.3f;

  // Live per-clip states, shown in dumps; a scene file may set a state's speed or layer.
  // The clock reads them every frame: they lie among the players' slabs.
  std::vector<ClipState, slab::Allocator<ClipState>> states;

 private:
  // What the clock and the movers read of thousands of players each frame,
  // in the cache lines of the component itself.
  // Bit i: states[i] is playing. The clock then passes over the states that
  // do not play without reading them; a player of more than 64 clips reads all.
  uint64_t playing_bits_ = 0;
  const ClipState* counted_data_ = nullptr;
  size_t counted_size_ = 0;
  AnimVersion version_;
  bool built_ = false;
  // Something that decides the shown clips may have changed since the last
  // sample (a state begun, halted, faded out or handed out for editing).
  bool changed_ = true;
  uint64_t next_serial_ = 0;

 public:
  AnimationClipRef clip;  // the default clip
  std::vector<AnimationClipRef> clips;
  bool play_automatically = true;  // play `clip` when the object first becomes active

  // Plays `name` at full weight at once; a clip already playing keeps its time.
  void play(const std::string& name);
  // Fades `name` in and the other clips of its layer out over `fade_seconds`;
  // a clip already shown or being faded to is left as it is.
  void cross_fade(const std::string& name, float fade_seconds = kDefaultFade);
  void stop(const std::string& name);
  void stop_all();

  // The state of clip `name`, to set its speed or layer; null (logged once) when unknown.
  ClipState* state(const std::string& name);
  const ClipState* find_state(const std::string& name) const;
  bool is_playing(const std::string& name) const;
  // `name` plays and is not fading out: cross-fading to it changes nothing.
  bool shows(const std::string& name) const;
  // Changes whenever what plays may have changed. A caller that made a
  // request and finds the same version later knows that repeating it would
  // change nothing.
  uint64_t version() const { return version_.value(); }
  // Where version() is kept, valid for the process: a watcher may read it
  // there without reading the player.
  const uint64_t* version_cell() const { return version_.cell(); }
  // The clip shown on `layer`: the newest playing clip not fading out; empty when none.
  std::string current(int32_t layer = 0) const;

  // Clips as they became the one shown on their layer, sampled once a frame
  // after the clock advanced. Capped to the last kHistoryLimit lines.
  static constexpr size_t kHistoryLimit = 512;
  const std::vector<ClipEvent>& history() const { return history_; }

  void awake() override;
  void late_update() override;
  void on_destroy() override { version_.bump(); }  // a watcher stops trusting it at once
  static void reflect(TypeBuilder<ClipPlayer>& t);

 private:
  void rebuild_states();
  // The state of `name`, built on first use; null (logged once) when unknown.
  ClipState* lookup(const std::string& name);
  void begin(ClipState& s);
  void halt(ClipState& s);
  void advance(ClipState& s, float dt);
  // Which states play, by index; recounted when `states` was replaced.
  void count_playing();
  void set_playing(const ClipState& s, bool playing);
  const ClipState* current_state(int32_t layer) const;
  void sample_history();
  void touch() {
    changed_ = true;
    version_.bump();
  }

  std::map<int32_t, std::pair<std::string, uint64_t>>
      shown_;  // layer -> clip and serial last recorded
  std::vector<ClipEvent> history_;
};

}  // namespace pq
