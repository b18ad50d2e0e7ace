#pragma once
// Scripted timelines for the simulator (format in docs/timeline.md).

#include <optional>
#include <string>
#include <vector>

namespace pq {

class World;

struct TimelineEvent {
  enum class Op { Axis, Press, Hold, Release, KeyPress, KeyHold, KeyRelease, Click, Call };
  double time = 0.0;
  Op op = Op::Axis;
  std::string name;       // axis, button, key, or object path
  float value = 0.0f;     // axis value
  std::string component;  // call: component type
  std::string method;     // call: method name
  std::optional<std::string> arg;  // call: argument as written
  int line = 0;
};

// Parses a timeline; on failure returns false with "<file>:<line>: <problem>".
bool parse_timeline(const std::string& text, const std::string& file, std::vector<TimelineEvent>& out,
                    std::string& error);

// Reads and parses a timeline file; "<file>: cannot be read" when it cannot.
bool load_timeline(const std::string& file, std::vector<TimelineEvent>& out, std::string& error);

// Applies one event to the world; problems (no such object, method...) are logged.
void apply_timeline_event(World& world, const TimelineEvent& event);

}  // namespace pq
