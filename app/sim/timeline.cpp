#include "sim/timeline.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <fstream>
#include <sstream>

#include "platform/runtime/pressable.h"
#include "platform/runtime/world.h"

namespace pq {

namespace {

// A finite number only: "nan" and "inf" would stall or poison the run.
bool parse_number(const std::string& s, double& out) {
  const char* b = s.data();
  const char* e = s.data() + s.size();
  auto [p, ec] = std::from_chars(b, e, out);
  return ec == std::errc() && p == e && std::isfinite(out);
}

bool parse_float(const std::string& s, float& out) {
  double d;
  if (!parse_number(s, d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
  out = static_cast<float>(d);
  return true;
}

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
constexpr OpName kOps[] = {
    {"axis", TimelineEvent::Op::Axis},         {"press", TimelineEvent::Op::Press},
    {"hold", TimelineEvent::Op::Hold},         {"release", TimelineEvent::Op::Release},
    {"key_press", TimelineEvent::Op::KeyPress}, {"key_hold", TimelineEvent::Op::KeyHold},
    {"key_release", TimelineEvent::Op::KeyRelease}, {"click", TimelineEvent::Op::Click},
    {"call", TimelineEvent::Op::Call},
};

// Splits on blanks; a word in double quotes may hold blanks.
bool split_words(const std::string& line, std::vector<std::string>& words) {
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i >= line.size()) break;
    std::string w;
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
  std::vector<TimelineEvent> events;
  auto fail = [&](const std::string& problem) {
    error = file + ":" + std::to_string(number) + ": " + problem;
    return false;
  };
  while (std::getline(in, line)) {
    ++number;
    if (auto hash = line.find('#'); hash != std::string::npos && line.find('"') > hash) line.resize(hash);
    std::vector<std::string> w;
    if (!split_words(line, w)) return fail("unclosed quote");
    if (w.empty()) continue;
    TimelineEvent e;
    e.line = number;
    if (!parse_number(w[0], e.time) || e.time < 0)
      return fail("expected a finite time in seconds, got \"" + w[0] + "\"");
    if (w.size() < 3) return fail("expected: <time> <op> <name> ...");
    auto op = std::find_if(std::begin(kOps), std::end(kOps), [&](const OpName& o) { return w[1] == o.name; });
    if (op == std::end(kOps)) return fail("unknown op \"" + w[1] + "\"");
    e.op = op->op;
    e.name = w[2];
    switch (e.op) {
      case TimelineEvent::Op::Axis: {
        if (w.size() != 4 || !parse_float(w[3], e.value))
          return fail("expected: <time> axis <name> <value> (a finite number)");
        break;
      }
      case TimelineEvent::Op::KeyPress:
      case TimelineEvent::Op::KeyHold:
      case TimelineEvent::Op::KeyRelease:
        if (!key_from_name(e.name)) return fail("unknown key \"" + e.name + "\"");
        [[fallthrough]];
      case TimelineEvent::Op::Press:
      case TimelineEvent::Op::Hold:
      case TimelineEvent::Op::Release:
      case TimelineEvent::Op::Click:
        if (w.size() != 3) return fail("expected: <time> " + w[1] + " <name>");
        break;
      case TimelineEvent::Op::Call:
        if (w.size() != 5 && w.size() != 6)
          return fail("expected: <time> call <object path> <component> <method> [argument]");
        e.component = w[3];
        e.method = w[4];
        if (w.size() == 6) e.arg = w[5];
        // A number argument that cannot become the method's parameter is caught
        // here, with its line, rather than mid-run.
        if (const TypeInfo* type = types().find(e.component); type && e.arg) {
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
    }
    events.push_back(std::move(e));
  }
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
  std::stringstream text;
  text << in.rdbuf();
  return parse_timeline(text.str(), file, out, error);
}

namespace {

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

void apply_timeline_event(World& world, const TimelineEvent& e) {
  Input& in = world.input();
  auto where = "timeline line " + std::to_string(e.line) + ": ";
  switch (e.op) {
    case TimelineEvent::Op::Axis: in.set_axis(e.name, e.value); return;
    case TimelineEvent::Op::Press: in.tap(e.name); return;
    case TimelineEvent::Op::Hold: in.press(e.name); return;
    case TimelineEvent::Op::Release: in.release(e.name); return;
    case TimelineEvent::Op::KeyPress: in.tap_key(*key_from_name(e.name)); return;
    case TimelineEvent::Op::KeyHold: in.press_key(*key_from_name(e.name)); return;
    case TimelineEvent::Op::KeyRelease: in.release_key(*key_from_name(e.name)); return;
    case TimelineEvent::Op::Click: {
      GameObject* o = world.find(e.name);
      if (!o) {
        world.log().line(where + "no object at \"" + e.name + "\"");
        return;
      }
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
