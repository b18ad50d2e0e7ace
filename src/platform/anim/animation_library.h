#pragma once
// Animation assets as the animation components read them: clips (a named
// motion with a length and a loop flag) and animator graphs (states, bool
// parameters, transitions). Parsed on first use and kept for the world's
// life; a bad asset is logged once and reads as absent. Format:
// docs/platform/anim.md.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pq {

class Content;
class Log;
class World;

struct ClipInfo {
  std::string name;
  float length = 1.0f;  // seconds
  bool loop = false;
};

struct AnimatorStateDef {
  std::string name;
  std::string clip;  // animation clip asset; empty: a state that never ends
  float speed = 1.0f;
  float length = 0.0f;  // of the clip; 0 without one
  bool loop = true;
};

struct AnimatorTransition {
  std::string from;  // a state name, or "*" for any state
  std::string to;
  std::vector<std::pair<std::string, bool>> when;  // every bool must read its value
  bool at_end = false;                             // also wait for the state's clip to end
  // The same by index, for the per-frame test: states (-1: any) and bools of the graph.
  int from_index = -1, to_index = 0;
  std::vector<std::pair<int, bool>> when_index;
};

struct AnimatorGraph {
  std::string name;
  std::string default_state;
  std::vector<AnimatorStateDef> states;
  std::vector<std::pair<std::string, bool>> bools;  // name and starting value
  std::vector<AnimatorTransition> transitions;

  const AnimatorStateDef* find_state(const std::string& state) const;
  const std::pair<std::string, bool>* find_bool(const std::string& name) const;
};

class AnimationLibrary {
 public:
  AnimationLibrary(const Content& content, Log& log) : content_(content), log_(log) {}

  // The clip asset `name`; null when there is no such clip.
  const ClipInfo* clip(const std::string& name);
  // The animator asset `name`; null (logged once) when missing or malformed.
  std::shared_ptr<const AnimatorGraph> animator(const std::string& name);

 private:
  const Content& content_;
  Log& log_;
  std::map<std::string, std::optional<ClipInfo>, std::less<>> clips_;
  std::map<std::string, std::shared_ptr<const AnimatorGraph>, std::less<>> animators_;
};

// The world's animation library, made on first use.
AnimationLibrary& animation_library(World& world);

}  // namespace pq
