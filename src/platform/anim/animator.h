#pragma once
// A state-machine animator: plays named states of its animator asset, holds
// the asset's bool parameters and follows its transitions, at an overall
// speed. Unknown states and parameters are logged once and ignored. What it
// shows is state only; the client turns the current state into a pose.

#include <memory>
#include <string>
#include <vector>

#include "platform/anim/anim_version.h"
#include "platform/runtime/component.h"

namespace pq {

struct AnimatorGraph;
struct AnimatorStateDef;

struct AnimatorBool {
  std::string name;
  bool value = false;
  static void reflect(TypeBuilder<AnimatorBool>& t);
};

// One line of an animator's history: a state entered, or a bool that changed.
struct AnimatorEvent {
  enum class Kind { State, Bool };
  Kind kind = Kind::State;
  std::string name;
  bool value = false;  // bools only
  double time = 0.0;   // scaled seconds
  bool operator==(const AnimatorEvent&) const = default;
};

class Animator : public Component {
  PQ_COMPONENT(Animator)

 private:
  // What the clock reads of thousands of animators each frame fills the
  // component's first two cache lines, to the end of `state_time`.
  const AnimatorGraph* graph_ = nullptr;  // held by graph_owner_
  AnimVersion version_;

 public:
  // Live state, shown in dumps. In a scene file `state` names the state to
  // start in (empty: the asset's default) and `bools` set starting values.
  std::string state;

 private:
  uint64_t sampled_version_ = 0;  // version_ at the last sample of the bools
  // The version at a pass over the transitions that found none to take and
  // none waiting on the end of a clip: until it moves, or the state is
  // written from outside, another pass would find the same.
  uint64_t quiet_version_ = 0;
  // The asset's entry for `state`, searched for again only when `state` no
  // longer names it (a copy or a call wrote it).
  const AnimatorStateDef* current_ = nullptr;

 public:
  float speed = 1.0f;       // overall playback speed
  float state_time = 0.0f;  // seconds into the current state, at its speed
  std::vector<AnimatorBool> bools;
  // Bound when the animator wakes, or at the first use after while it names
  // no loadable asset; a bound asset stays. Scene files and copies set it before.
  AnimatorRef controller;

  // Enters `name` from its start; playing the current state again keeps it running.
  void play(const std::string& name);
  // Unknown names are logged once; get_bool then reads false.
  void set_bool(const std::string& name, bool value);
  bool get_bool(const std::string& name) const;
  // The bool `name`; null when unknown, without get_bool's log line.
  const AnimatorBool* find_bool(const std::string& name) const;
  bool is_in_state(const std::string& name) const { return state == name; }
  // Bound to a loaded controller asset.
  bool bound() const { return graph_ != nullptr; }
  // Changes with every state entered and every bool that changes value (see
  // ClipPlayer::version).
  uint64_t version() const { return version_.value(); }
  // Where version() is kept (see ClipPlayer::version_cell).
  const uint64_t* version_cell() const { return version_.cell(); }
  // The current state's clip has played to its end (never for looping or clipless states).
  bool state_finished() const;

  // States entered and bools changed, oldest first. Bools are sampled once a
  // frame after the late updates, so a value set and reset within one frame
  // leaves no line. Capped to the last kHistoryLimit lines.
  static constexpr size_t kHistoryLimit = 512;
  const std::vector<AnimatorEvent>& history() const { return history_; }

  void awake() override;
  void late_update() override;
  void on_destroy() override { version_.bump(); }  // a watcher stops trusting it at once
  static void reflect(TypeBuilder<Animator>& t);

 private:
  bool bind();
  void enter(const AnimatorStateDef& def);
  void record(AnimatorEvent e);
  void sample_values();
  void warn(const std::string& key, const std::string& text) const;

  std::shared_ptr<const AnimatorGraph> graph_owner_;
  std::vector<uint8_t> sampled_values_;  // of bools at the last sample
  std::vector<AnimatorEvent> history_;
};

}  // namespace pq
