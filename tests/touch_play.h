#pragma once
// The shipped game played with fingers only, as the touch walkthroughs and
// the story bot play it: buttons are tapped where they are drawn (through the
// UI's hit testing), the stick is held by a thumb, a drag on the look area
// turns the camera (the cat takes its heading as it walks), and the back key
// is the device's. Nothing presses a control or calls a method directly.

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/runtime/handle.h"
#include "platform/runtime/math.h"
#include "sim/timeline.h"
#include "test_world.h"

namespace pq {
class Ui;
class GameObject;
}  // namespace pq

namespace pq::test {

struct TouchPlay : TestWorld {
  using Keys = std::vector<std::pair<const char*, int32_t>>;

  // Loads `scene` on a screen of `screen` pixels; `keys` are stored first,
  // as an earlier session left them. Sounds are recorded, not played.
  explicit TouchPlay(const std::string& scene, const Keys& keys = {}, vec2 screen = {405, 720});

  Ui& ui();
  GameObject* find(const std::string& path);  // null when nothing is there
  GameObject& at(const std::string& path);  // a test failure when it is missing
  bool shows(const std::string& path);
  std::string text(const std::string& path);  // the label's text
  int32_t key(const char* name) { return store.get_int(name); }
  const std::string& scene();
  // How often `clip` has played from `source` (an object's path).
  size_t sounds_of(const std::string& clip, const std::string& source);

  // A finger down and up on the centre of what `path` shows: it must show and
  // be what the finger lands on. Takes 0.1 s, so what it opens has its moment.
  void tap(const std::string& path);
  // The same without the checks, for a bot that taps what it sees: two frames.
  void tap_if_shown(const std::string& path);
  // The device's key, pressed and let go (Escape is the back key); 0.1 s.
  void key_press(const std::string& name);
  // A thumb on the stick pushed `degrees` off the stick's right (90 is up) for
  // `seconds`, then lifted; returns once it is up.
  void stick(double seconds, float degrees);

  // Yaw (degrees) that looks from the cat along the ground to `p`.
  float yaw_to(vec3 p);
  // The camera's yaw left to turn to face `p`, in -180..180.
  float turn_to(vec3 p);
  // One frame of walking toward `p`: the look finger drags the view round to
  // face it, the stick thumb pushes forward once it roughly does and eases off
  // within `stop`. Returns the ground distance left.
  float steer(vec3 p, float stop = 0.0f);
  // The same along a way planned round walls (the nav mesh); returns the
  // ground distance left to `p` itself.
  float head_for(vec3 p, float stop = 0.0f);
  // One frame of the stick pushed `push` (0..1) at `degrees` off straight
  // ahead of the view, the look finger still.
  void push_stick(float degrees, float push);
  void let_go();  // the stick thumb lifts
  // Walks through `waypoints` to the last one; a test failure when one is not
  // reached in 20 s.
  void walk(const std::vector<vec3>& waypoints, float within = 0.35f);
  // Turns the view toward `p` and, with a nudge of the stick, the cat.
  void face(vec3 p);

  // Runs one frame whose input poll also runs `fingers` (pointer calls on ui()).
  void frame(const std::function<void()>& fingers);

  TimelinePlayer player{{}};
  int64_t polls = 0;  // frames polled so far
  std::function<void()> fingers;  // this frame's own pointer calls
  vec2 look_spot{200.0f, 470.0f};  // open sky above the cat: only the look area is there
  bool stick_down = false;
  std::vector<vec3> way;  // head_for's corners still ahead
  vec3 way_goal{1e9f};
  int64_t replan_at = 0;
  vec3 last_spot{0.0f};  // where head_for last looked whether the cat moves
  int stuck = 0;         // half seconds in a row it did not
  int detour = 0;        // frames left of stepping sideways
  static constexpr int kStick = 1, kLook = 2;

 private:
  void push(TimelineEvent e);
  static TimelineEvent event(TimelineEvent::Op op, std::string name);
  void thumb(vec2 offset);  // offset in stick radii, 0,1 straight ahead
  std::map<std::string, ObjectRef> found_;
  vec2 stick_centre();
  float stick_reach();
};

}  // namespace pq::test
