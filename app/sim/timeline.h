#pragma once
// Scripted timelines for the simulator and the client (format in
// docs/simulator.md).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/runtime/math.h"

namespace pq {

class World;

struct TimelineEvent {
  enum class Op {
    Axis, Press, Hold, Release, KeyPress, KeyHold, KeyRelease, Click, Call,
    Tap, Touch, TapAt, Drag,  // fingers on the screen, through the UI's hit testing
  };
  double time = 0.0;
  Op op = Op::Axis;
  std::string name;       // axis, button, key, or object path
  float value = 0.0f;     // axis value
  std::string component;  // call: component type
  std::string method;     // call: method name
  std::optional<std::string> arg;  // call: argument as written
  double seconds = 0.0;   // touch, drag: how long the finger stays down
  std::optional<vec2> direction;  // touch: unit offset of the finger from the centre
  vec2 from{0.0f};        // tap_at, drag: screen fractions, 0,0 bottom-left
  vec2 to{0.0f};          // drag: where the finger ends
  int line = 0;
};

// Parses a timeline; on failure returns false with "<file>:<line>: <problem>".
bool parse_timeline(const std::string& text, const std::string& file, std::vector<TimelineEvent>& out,
                    std::string& error);

// Reads and parses a timeline file; "<file>: cannot be read" when it cannot.
bool load_timeline(const std::string& file, std::vector<TimelineEvent>& out, std::string& error);

// Plays a timeline into a world frame by frame, from World::input_poll. A
// finger of `tap`, `touch`, `tap_at` or `drag` goes down in the frame its
// event is due, moves along with later frames and lifts in the first frame
// after its time is up (a tap: the next frame), so a button it taps presses
// on release exactly as under a real finger. Each finger has its own pointer
// id, so a held stick and a tapped button work together.
class TimelinePlayer {
 public:
  explicit TimelinePlayer(std::vector<TimelineEvent> events) : events_(std::move(events)) {}
  // Runs the frame that ends at `frame_end` seconds: fingers already down
  // move or lift, then every event due before `frame_end` applies.
  void poll(World& world, double frame_end);
  bool fingers_down() const { return !fingers_.empty(); }
  // Adds an event while playing (a player that decides as it goes): it
  // applies in the first frame that ends after its time, in time order.
  void push(TimelineEvent event);

 private:
  struct Finger {
    int32_t pointer = 0;
    double start = 0.0;  // end of the frame it went down in
    double end = 0.0;  // lifts in the first later frame that ends after this
    vec2 from{0.0f};   // screen pixels
    vec2 to{0.0f};
  };
  void apply(World& world, const TimelineEvent& event, double frame_end);
  void put_down(World& world, const TimelineEvent& event, double frame_end, vec2 from, vec2 to, double seconds);

  std::vector<TimelineEvent> events_;
  size_t next_ = 0;
  std::vector<Finger> fingers_;
  int32_t next_pointer_ = 1000;  // clear of the device's mouse (0) and SDL fingers
};

}  // namespace pq
