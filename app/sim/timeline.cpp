/*
 * Turns timeline text into a time-sorted list of events and plays that list into a World.
 * parse_timeline checks each line and hands over the list only when the whole text is good;
 * load_timeline feeds it from a file. TimelinePlayer::poll then runs once a frame: it moves or
 * lifts the fingers in fingers_, then passes due events, from next_ on, to apply. apply turns an
 * event into input calls, a button press, a component method call or a new finger that later polls
 * carry on. Key names are checked only while parsing, and apply relies on that.
 */
#include "sim/timeline.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <fstream>
#include <sstream>

#include "platform/runtime/pressable.h"
#include "platform/runtime/world.h"
#include "platform/ui/ui.h"

namespace pq {

namespace {

// A finite number only: "nan" and "inf" would stall or poison the run.
bool parse_number(const std::string& s, double& out) {
  // The whole string must be consumed, so "1.5s" fails, as do an empty string and a leading blank
  // or plus sign, which from_chars does not accept.
  const char* b = s.data();
  const char* e = s.data() + s.size();
  auto [p, ec] = std::from_chars(b, e, out);
  return ec == std::errc() && p == e && std::isfinite(out);
}

// The range test comes before the cast because 1e39 is a finite double but too large for a float.
// On failure out keeps its old value.
bool parse_float(const std::string& s, float& out) {
  double d;
  if (!parse_number(s, d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
  out = static_cast<float>(d);
  return true;
}

// Going through double lets "3.0" and "1e3" count as integers while "2.5" fails the floor test. A
// double holds each 32-bit integer exactly, so the range tests lose nothing to rounding.
bool parse_int(const std::string& s, int32_t& out) {
  double d;
  if (!parse_number(s, d) || d < std::numeric_limits<int32_t>::min() || d > std::numeric_limits<int32_t>::max() ||
      d != std::floor(d))
    return false;
  out = static_cast<int32_t>(d);
  return true;
}

struct OpName {
  const char* name;
  TimelineEvent::Op op;
};
// A new op needs a row here, a case in the switch of parse_timeline for its operands and a case in
// TimelinePlayer::apply.
constexpr OpName kOps[] = {
    {"axis", TimelineEvent::Op::Axis},         {"press", TimelineEvent::Op::Press},
    {"hold", TimelineEvent::Op::Hold},         {"release", TimelineEvent::Op::Release},
    {"key_press", TimelineEvent::Op::KeyPress}, {"key_hold", TimelineEvent::Op::KeyHold},
    {"key_release", TimelineEvent::Op::KeyRelease}, {"click", TimelineEvent::Op::Click},
    {"call", TimelineEvent::Op::Call},         {"tap", TimelineEvent::Op::Tap},
    {"touch", TimelineEvent::Op::Touch},       {"tap_at", TimelineEvent::Op::TapAt},
    {"drag", TimelineEvent::Op::Drag},
};

// Stick directions by name; anything else is an angle in degrees from the right, counterclockwise.
struct DirectionName {
  const char* name;
  vec2 direction;
};
// The cosine of 45 degrees, so the diagonals have length 1 like the four straight directions.
constexpr float kDiagonal = 0.70710678f;
constexpr DirectionName kDirections[] = {
    {"right", {1, 0}},  {"up_right", {kDiagonal, kDiagonal}},    {"up", {0, 1}},
    {"up_left", {-kDiagonal, kDiagonal}}, {"left", {-1, 0}},     {"down_left", {-kDiagonal, -kDiagonal}},
    {"down", {0, -1}},  {"down_right", {kDiagonal, -kDiagonal}},
};

bool parse_direction(const std::string& s, vec2& out) {
  for (const DirectionName& d : kDirections)
    if (s == d.name) {
      out = d.direction;
      return true;
    }
  // No name matched, so the word must be an angle: "90" gives a cosine of about 0 and a sine of 1,
  // the same as "up".
  double degrees;
  if (!parse_number(s, degrees)) return false;
  double radians = degrees * 3.14159265358979323846 / 180.0;
  out = vec2(static_cast<float>(std::cos(radians)), static_cast<float>(std::sin(radians)));
  return true;
}

// Numbers from w[first] on into out; false when one is not a number.
bool parse_numbers(const std::vector<std::string>& w, size_t first, std::vector<double>& out) {
  // Values are appended, so out[0] matches w[first] only if out starts empty; parse_timeline
  // passes a fresh vector for each line.
  for (size_t i = first; i < w.size(); ++i) {
    double v;
    if (!parse_number(w[i], v)) return false;
    out.push_back(v);
  }
  return true;
}

// Splits on blanks; a word in double quotes may hold blanks.
bool split_words(const std::string& line, std::vector<std::string>& words) {
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i >= line.size()) break;
    std::string w;
    // A quote opens a quoted word only at the start of a word; inside a word it is an ordinary
    // character. An empty pair of quotes still yields a word, an empty one.
    if (line[i] == '"') {
      size_t end = line.find('"', i + 1);
      if (end == std::string::npos) return false;
      w = line.substr(i + 1, end - i - 1);
      i = end + 1;
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t') w += line[i++];
    }
    words.push_back(w);
  }
  return true;
}

}  // namespace

bool parse_timeline(const std::string& text, const std::string& file, std::vector<TimelineEvent>& out,
                    std::string& error) {
  std::istringstream in(text);
  std::string line;
  int number = 0;
  // Events gather in a local list, so a failure on a late line leaves the caller's out untouched.
  std::vector<TimelineEvent> events;
  // Returns false so that a caller can report and leave in one statement. It reads number by
  // reference and so names the line being parsed.
  auto fail = [&](const std::string& problem) {
    error = file + ":" + std::to_string(number) + ": " + problem;
    return false;
  };
  while (std::getline(in, line)) {
    ++number;
    // A '#' starts a comment only when no quote stands before it, so "Box#2" in quotes keeps its
    // '#'. In a line without quotes find gives npos, which is larger than any position, and the
    // test holds.
    if (auto hash = line.find('#'); hash != std::string::npos && line.find('"') > hash) line.resize(hash);
    std::vector<std::string> w;
    if (!split_words(line, w)) return fail("unclosed quote");
    if (w.empty()) continue;
    TimelineEvent e;
    e.line = number;
    if (!parse_number(w[0], e.time) || e.time < 0)
      return fail("expected a finite time in seconds, got \"" + w[0] + "\"");
    // Each op takes at least one operand, and this check makes the reads of w[1] and w[2] below
    // valid.
    if (w.size() < 3) return fail("expected: <time> <op> <name or numbers> ...");
    auto op = std::find_if(std::begin(kOps), std::end(kOps), [&](const OpName& o) { return w[1] == o.name; });
    if (op == std::end(kOps)) return fail("unknown op \"" + w[1] + "\"");
    e.op = op->op;
    if (w.size() > 2) e.name = w[2];
    std::vector<double> n;
    switch (e.op) {
      case TimelineEvent::Op::Axis: {
        if (w.size() != 4 || !parse_float(w[3], e.value))
          return fail("expected: <time> axis <name> <value> (a finite number)");
        break;
      }
      case TimelineEvent::Op::KeyPress:
      case TimelineEvent::Op::KeyHold:
      case TimelineEvent::Op::KeyRelease:
        // apply dereferences key_from_name without a test, so an unknown key has to be refused
        // here. The case then falls through to share the word count check.
        if (!key_from_name(e.name)) return fail("unknown key \"" + e.name + "\"");
        [[fallthrough]];
      case TimelineEvent::Op::Press:
      case TimelineEvent::Op::Hold:
      case TimelineEvent::Op::Release:
      case TimelineEvent::Op::Click:
        if (w.size() != 3) return fail("expected: <time> " + w[1] + " <name>");
        break;
      case TimelineEvent::Op::Call:
        // Five words mean no argument and six mean one. arg is optional so that an empty quoted
        // argument still differs from none.
        if (w.size() != 5 && w.size() != 6)
          return fail("expected: <time> call <object path> <component> <method> [argument]");
        e.component = w[3];
        e.method = w[4];
        if (w.size() == 6) e.arg = w[5];
        // A number argument that cannot become the method's parameter is caught
        // here, with its line, rather than mid-run.
        if (const TypeInfo* type = types().find(e.component); type && e.arg) {
          // An unknown component or method passes here and is logged by apply when the event runs.
          // An object argument also waits until then, because finding it needs the world.
          if (const MethodInfo* m = type->find_method(e.method)) {
            int32_t i;
            float f;
            if (m->arg == ArgKind::Int && !parse_int(*e.arg, i))
              return fail(e.component + "." + e.method + " takes a 32-bit integer, got \"" + *e.arg + "\"");
            if (m->arg == ArgKind::Float && !parse_float(*e.arg, f))
              return fail(e.component + "." + e.method + " takes a finite number, got \"" + *e.arg + "\"");
          }
        }
        break;
      case TimelineEvent::Op::Tap:
        if (w.size() != 3) return fail("expected: <time> tap <object path>");
        break;
      case TimelineEvent::Op::Touch: {
        vec2 d;
        // The word count is tested first, which guards the read of w[3]. With four words direction
        // stays unset and the finger rests on the centre.
        if (w.size() < 4 || w.size() > 5 || !parse_number(w[3], e.seconds) || e.seconds < 0)
          return fail("expected: <time> touch <object path> <seconds> [direction]");
        if (w.size() == 5) {
          if (!parse_direction(w[4], d))
            return fail("unknown direction \"" + w[4] + "\" (right, up_right, up, ..., or degrees)");
          e.direction = d;
        }
        break;
      }
      case TimelineEvent::Op::TapAt:
        if (w.size() != 4 || !parse_numbers(w, 2, n)) return fail("expected: <time> tap_at <x> <y>");
        // name was filled from w[2] above, which for this op is the x coordinate and not a name.
        e.name.clear();
        e.from = vec2(static_cast<float>(n[0]), static_cast<float>(n[1]));
        break;
      case TimelineEvent::Op::Drag:
        // Seven words from index 2 on give exactly five numbers, so n[4], the duration, exists
        // once the first two tests pass.
        if (w.size() != 7 || !parse_numbers(w, 2, n) || n[4] < 0)
          return fail("expected: <time> drag <x0> <y0> <x1> <y1> <seconds>");
        e.name.clear();
        e.from = vec2(static_cast<float>(n[0]), static_cast<float>(n[1]));
        e.to = vec2(static_cast<float>(n[2]), static_cast<float>(n[3]));
        e.seconds = n[4];
        break;
    }
    events.push_back(std::move(e));
  }
  // poll stops at the first event that is not yet due, so the list must be in time order. The sort
  // is stable: a hold and a release both at 1.0 run in the order they were written.
  std::stable_sort(events.begin(), events.end(), [](auto& a, auto& b) { return a.time < b.time; });
  out = std::move(events);
  return true;
}

bool load_timeline(const std::string& file, std::vector<TimelineEvent>& out, std::string& error) {
  std::ifstream in(file);
  if (!in) {
    error = file + ": cannot be read";
    return false;
  }
  // An empty file gives empty text, which parses to an empty list and not to an error.
  std::stringstream text;
  text << in.rdbuf();
  return parse_timeline(text.str(), file, out, error);
}

namespace {

// Called by apply only when the line wrote an argument, which is why the None kind is an error
// here. Numbers follow the same rules as in parse_timeline.
bool convert_arg(World& world, ArgKind kind, const std::string& text, MethodArg& out, std::string& error) {
  int32_t integer;
  float number;
  switch (kind) {
    case ArgKind::None:
      error = "takes no argument";
      return false;
    case ArgKind::Int:
      if (!parse_int(text, integer)) {
        error = "expected a 32-bit integer argument";
        return false;
      }
      out = integer;
      return true;
    case ArgKind::Float:
      if (!parse_float(text, number)) {
        error = "expected a finite number argument";
        return false;
      }
      out = number;
      return true;
    case ArgKind::Text:
      out = text;
      return true;
    case ArgKind::Object:
      // The path is looked up when the call is due, so it may name an object that was created
      // earlier in the run.
      if (GameObject* o = world.find(text)) {
        out = ObjectRef(o);
        return true;
      }
      error = "no object at \"" + text + "\"";
      return false;
  }
  return false;
}

}  // namespace

// An event exactly at frame_end waits for the next frame, as the comparison is strict with a
// margin of 1e-9 for rounding.
void TimelinePlayer::poll(World& world, double frame_end) {
  Ui& ui = ui_of(world);
  // Fingers first, so one put down by an event of this frame stays down for it.
  for (size_t i = 0; i < fingers_.size();) {
    Finger& f = fingers_[i];
    // A tap ends at its event time, before the end of the frame it landed in, so length is
    // negative and t is 1. A drag with start 1.01 and end 1.5 is halfway, t = 0.5, in the frame
    // that ends at 1.255.
    double length = f.end - f.start;
    float t = length > 0.0 ? static_cast<float>(std::min(1.0, (frame_end - f.start) / length)) : 1.0f;
    vec2 at = f.from + (f.to - f.from) * t;
    ui.pointer_move(f.pointer, at);
    // The finger has already moved to its last position, so it lifts where it stands. The margin
    // keeps rounding from lifting it a frame early when both times are meant to be equal.
    if (frame_end > f.end + 1e-9) {
      ui.pointer_up(f.pointer, at);
      // The erase shifts the next finger into slot i, so the loop goes on without advancing i, and
      // f must not be used after it.
      fingers_.erase(fingers_.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    ++i;
  }
  while (next_ < events_.size() && events_[next_].time < frame_end - 1e-9) apply(world, events_[next_++], frame_end);
}

void TimelinePlayer::push(TimelineEvent e) {
  // The search starts at next_, so events already played stay out of it and a time in the past
  // lands at next_, to run at the next chance. upper_bound puts the new event after others of
  // equal time, as the stable sort does.
  auto at = std::upper_bound(events_.begin() + static_cast<std::ptrdiff_t>(next_), events_.end(), e.time,
                             [](double t, const TimelineEvent& x) { return t < x.time; });
  events_.insert(at, std::move(e));
}

// The end counts from the event's time and not from the frame: a touch at 1.0 for 0.5 s that lands
// in the frame ending at 1.01 lifts in the first frame that ends after 1.5. The new finger goes to
// the back of fingers_, where apply picks it up.
void TimelinePlayer::put_down(World& world, const TimelineEvent& e, double frame_end, vec2 from, vec2 to,
                              double seconds) {
  // It stands at `from` for the frame it lands in and moves on from there.
  Finger f{next_pointer_++, frame_end, e.time + seconds, from, to};
  ui_of(world).pointer_down(f.pointer, from);
  fingers_.push_back(f);
}

// A target that cannot be found or used is logged with the event's line and the event is dropped;
// the run goes on.
void TimelinePlayer::apply(World& world, const TimelineEvent& e, double frame_end) {
  Input& in = world.input();
  auto where = "timeline line " + std::to_string(e.line) + ": ";
  // Read for each event, so the fractions of tap_at and drag scale with the size at that moment: x
  // = 0.5 on a 400 pixel wide screen is 200.
  vec2 screen = ui_of(world).screen_size();
  switch (e.op) {
    case TimelineEvent::Op::Tap:
    case TimelineEvent::Op::Touch: {
      GameObject* o = world.find(e.name);
      if (!o) {
        world.log().line(where + "no object at \"" + e.name + "\"");
        return;
      }
      auto r = ui_of(world).screen_rect(*o);
      if (!r) {
        world.log().line(where + "\"" + e.name + "\" is not on a screen canvas");
        return;
      }
      put_down(world, e, frame_end, r->center(), r->center(), e.op == TimelineEvent::Op::Tap ? 0.0 : e.seconds);
      // A thumb on the stick lands on its centre and slides out to the rim at once.
      if (e.direction) {
        Finger& f = fingers_.back();
        // Half the shorter side is the reach: on a 200 x 100 rectangle "right" puts the finger 50
        // pixels right of the centre. from and to are set alike, so later polls hold it there
        // until it lifts.
        f.from = f.to = r->center() + *e.direction * (std::min(r->size().x, r->size().y) * 0.5f);
        ui_of(world).pointer_move(f.pointer, f.from);
      }
      return;
    }
    case TimelineEvent::Op::TapAt:
      put_down(world, e, frame_end, e.from * screen, e.from * screen, 0.0);
      return;
    case TimelineEvent::Op::Drag:
      put_down(world, e, frame_end, e.from * screen, e.to * screen, e.seconds);
      return;
    case TimelineEvent::Op::Axis: in.set_axis(e.name, e.value); return;
    case TimelineEvent::Op::Press: in.tap(e.name); return;
    case TimelineEvent::Op::Hold: in.press(e.name); return;
    case TimelineEvent::Op::Release: in.release(e.name); return;
    // An event given to push skips the parser's check, so its name must already be a known key.
    case TimelineEvent::Op::KeyPress: in.tap_key(*key_from_name(e.name)); return;
    case TimelineEvent::Op::KeyHold: in.press_key(*key_from_name(e.name)); return;
    case TimelineEvent::Op::KeyRelease: in.release_key(*key_from_name(e.name)); return;
    case TimelineEvent::Op::Click: {
      GameObject* o = world.find(e.name);
      if (!o) {
        world.log().line(where + "no object at \"" + e.name + "\"");
        return;
      }
      // Only the first Pressable in component order is pressed. It is called directly, without a
      // finger or a place on the screen.
      for (size_t i = 0; i < o->component_count(); ++i)
        if (auto* p = dynamic_cast<Pressable*>(o->component(i))) {
          p->press();
          return;
        }
      world.log().line(where + "\"" + e.name + "\" has no button");
      return;
    }
    case TimelineEvent::Op::Call: {
      GameObject* o = world.find(e.name);
      if (!o) {
        world.log().line(where + "no object at \"" + e.name + "\"");
        return;
      }
      Component* target = nullptr;
      // The name must equal the component's own type name, and the first match ends the loop.
      for (size_t i = 0; i < o->component_count() && !target; ++i)
        if (o->component(i)->type_info().name == e.component) target = o->component(i);
      if (!target) {
        world.log().line(where + "\"" + e.name + "\" has no " + e.component);
        return;
      }
      const MethodInfo* m = target->type_info().find_method(e.method);
      if (!m) {
        world.log().line(where + e.component + " has no method \"" + e.method + "\"");
        return;
      }
      // Stays default-constructed when the line has no argument; a method that takes none is
      // called that way.
      MethodArg arg;
      if (e.arg) {
        std::string error;
        if (!convert_arg(world, m->arg, *e.arg, arg, error)) {
          world.log().line(where + e.component + "." + e.method + ": " + error);
          return;
        }
      }
      m->call(*target, arg);
      return;
    }
  }
}

}  // namespace pq
