#include "platform/anim/animator.h"

#include <cmath>

#include "platform/anim/animation_library.h"
#include "platform/runtime/world.h"

namespace pq {

void AnimatorBool::reflect(TypeBuilder<AnimatorBool>& t) {
  t.field("name", &AnimatorBool::name).field("value", &AnimatorBool::value);
}

void Animator::reflect(TypeBuilder<Animator>& t) {
  t.field("controller", &Animator::controller)
      .field("speed", &Animator::speed)
      .field("state", &Animator::state)
      .field("state_time", &Animator::state_time)
      .field("bools", &Animator::bools);
  t.method("play", &Animator::play);
}

void Animator::warn(const std::string& key, const std::string& text) const {
  // Keyed by controller, not object: every creature sharing an asset repeats the same mistake.
  world().log().once(
      "animator:" + controller.name + ":" + key,
      "Animator on " + object().path() + " (" +
          (controller ? "controller \"" + controller.name + "\"" : std::string("no controller")) +
          "): " + text);
}

// Loads the controller asset the first time it can. The authored state and
// bools are kept where the asset knows them.
bool Animator::bind() {
  if (graph_) return true;
  if (!controller) return false;
  graph_owner_ = animation_library(world()).animator(controller.name);
  graph_ = graph_owner_.get();
  if (!graph_) return false;

  std::vector<AnimatorBool> merged;
  for (auto& [name, value] : graph_->bools) merged.push_back({name, value});
  for (const auto& authored : bools) {
    bool known = false;
    for (auto& m : merged)
      if (m.name == authored.name) {
        m.value = authored.value;
        known = true;
      }
    if (!known)
      warn("bool:" + authored.name, "no bool parameter \"" + authored.name + "\"; ignored");
  }
  bools = std::move(merged);
  version_.bump();
  sample_values();

  const AnimatorStateDef* start = state.empty() ? nullptr : graph_->find_state(state);
  if (!state.empty() && !start)
    warn("state:" + state, "no state \"" + state + "\"; starting in the default");
  if (start) {
    current_ = start;
    record({AnimatorEvent::Kind::State, start->name, false, world().time().time()});
  } else {
    enter(*graph_->find_state(graph_->default_state));
  }
  return true;
}

void Animator::awake() {
  if (!bind() && !controller)
    warn("none", "no controller asset; states and parameters are ignored");
}

void Animator::play(const std::string& name) {
  if (!bind()) {
    warn("play:" + name, "cannot play \"" + name + "\" without a controller asset");
    return;
  }
  if (name == state) return;
  const AnimatorStateDef* def = graph_->find_state(name);
  if (!def) {
    warn("state:" + name, "no state \"" + name + "\"; play ignored");
    return;
  }
  enter(*def);
}

void Animator::set_bool(const std::string& name, bool value) {
  bind();
  for (auto& b : bools)
    if (b.name == name) {
      if (b.value != value) version_.bump();
      b.value = value;
      return;
    }
  warn("bool:" + name, "no bool parameter \"" + name + "\"; ignored");
}

const AnimatorBool* Animator::find_bool(const std::string& name) const {
  for (const auto& b : bools)
    if (b.name == name) return &b;
  return nullptr;
}

bool Animator::get_bool(const std::string& name) const {
  if (const AnimatorBool* b = find_bool(name)) return b->value;
  warn("bool:" + name, "no bool parameter \"" + name + "\"; reads false");
  return false;
}

namespace {
// A clip that does not loop has played to its end.
bool ran_out(const AnimatorStateDef& def, float time) { return !def.loop && def.length > 0.0f && time >= def.length; }
}  // namespace

bool Animator::state_finished() const {
  if (!graph_) return false;
  const AnimatorStateDef* def = graph_->find_state(state);
  return def && ran_out(*def, state_time);
}

void Animator::enter(const AnimatorStateDef& def) {
  version_.bump();
  current_ = &def;
  state = def.name;
  state_time = 0.0f;
  record({AnimatorEvent::Kind::State, def.name, false, world().time().time()});
}

void Animator::sample_values() {
  sampled_version_ = version_.value();
  sampled_values_.resize(bools.size());
  for (size_t i = 0; i < bools.size(); ++i) sampled_values_[i] = bools[i].value;
}

void Animator::record(AnimatorEvent e) {
  if (history_.size() >= kHistoryLimit) history_.erase(history_.begin());
  history_.push_back(std::move(e));
}

void Animator::late_update() {
  if (!graph_ && !bind()) return;  // bound once, looked at every frame
  const AnimatorStateDef* def = current_;
  if (!def || def->name != state) {
    quiet_version_ = 0;  // no version reads 0: the transitions are read again
    def = current_ = graph_->find_state(state);
    if (!def) {
      // A state written from outside (a copy, a call) that the asset lacks.
      warn("state:" + state, "no state \"" + state + "\"; back to the default");
      def = graph_->find_state(graph_->default_state);
      enter(*def);
    }
  }
  state_time += world().time().delta_time() * speed * def->speed;
  if (!def->loop && def->length > 0.0f && state_time > def->length)
    state_time = def->length;
  else if (def->loop && def->length > 0.0f && state_time >= def->length)
    state_time = std::fmod(state_time, def->length);

  // At most one transition a frame, the first that holds, so chains stay
  // readable. What they test (the state, the bools, the end of a clip) moves
  // the version, but for the end of a clip.
  if (version_.value() != quiet_version_) {
    bool finished = ran_out(*def, state_time);
    bool waits = false;  // on the end of a clip
    int current = static_cast<int>(def - graph_->states.data());
    // Bound bools stand in the asset's order, so its indices serve.
    bool by_index = bools.size() == graph_->bools.size();
    const AnimatorStateDef* next = nullptr;
    for (const auto& tr : graph_->transitions) {
      if ((tr.from_index >= 0 && tr.from_index != current) || tr.to_index == current) continue;
      waits = waits || tr.at_end;
      if (tr.at_end && !finished) continue;
      bool holds = true;
      if (by_index) {
        for (auto [i, value] : tr.when_index)
          if (bools[static_cast<size_t>(i)].value != value) holds = false;
      } else {
        for (auto& [name, value] : tr.when)
          for (const auto& b : bools)
            if (b.name == name && b.value != value) holds = false;
      }
      if (!holds) continue;
      next = &graph_->states[static_cast<size_t>(tr.to_index)];
      break;
    }
    if (next) {
      enter(*next);
    } else if (!waits) {
      quiet_version_ = version_.value();
    }
  }

  // Bools change only through set_bool and binding, which move the version.
  if (version_.value() == sampled_version_) return;
  double now = world().time().time();
  for (size_t i = 0; i < bools.size() && i < sampled_values_.size(); ++i)
    if (bools[i].value != static_cast<bool>(sampled_values_[i]))
      record({AnimatorEvent::Kind::Bool, bools[i].name, bools[i].value, now});
  sample_values();
}

}  // namespace pq
