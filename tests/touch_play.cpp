#include "touch_play.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "game/interactions/gift.h"
#include "game/player/rpg_camera.h"
#include "platform/audio/audio_backend.h"
#include "platform/nav/nav_mesh.h"
#include "platform/nav/nav_world.h"
#include "platform/ui/label.h"
#include "platform/ui/rect.h"
#include "platform/ui/touch_controls.h"
#include "platform/ui/ui.h"

namespace pq::test {

namespace {
// One pixel of drag on the look area turns the camera by about this much.
constexpr float kDegreesPerPixel = 0.9f;
}  // namespace

TouchPlay::TouchPlay(const std::string& scene_name, const Keys& keys, vec2 screen) : TestWorld(PQ_CONTENT_DIR) {
  gift_pick_drop::pick = false;  // one flag for every gift, kept between scenes
  use_recording_audio(*world);
  for (const auto& [name, value] : keys) store.set_int(name, value);
  ui().set_screen_size(screen);
  world->input_poll = [this](Input&) {
    ++polls;
    player.poll(*world, double(polls) / 60.0);
    if (fingers) fingers();
  };
  EXPECT_TRUE(world->scenes().load_now(scene_name)) << (log.lines().empty() ? "" : log.lines().back());
}

Ui& TouchPlay::ui() { return ui_of(*world); }

// A bot looks the same few objects up every frame; a search of the whole
// scene each time was a fifth of its run.
GameObject* TouchPlay::find(const std::string& path) {
  ObjectRef& ref = found_[path];
  if (GameObject* o = ref.get(); o && o->path() == path) return o;  // still there, not moved
  ref = ObjectRef(world->find(path));
  return ref.get();
}

GameObject& TouchPlay::at(const std::string& path) {
  GameObject* o = find(path);
  EXPECT_NE(o, nullptr) << path;
  return *o;
}

bool TouchPlay::shows(const std::string& path) {
  GameObject* o = find(path);
  return o && o->active_in_hierarchy();
}

std::string TouchPlay::text(const std::string& path) {
  GameObject* o = find(path);
  Label* l = o ? o->get_component<Label>() : nullptr;
  return l ? l->text : "(no label at " + path + ")";
}

const std::string& TouchPlay::scene() { return world->scenes().current(); }

size_t TouchPlay::sounds_of(const std::string& clip, const std::string& source) {
  size_t n = 0;
  for (const auto& s : world->find_service<RecordingAudio>()->played()) n += s.clip == clip && s.source == source;
  return n;
}

void TouchPlay::push(TimelineEvent e) {
  e.time = double(polls) / 60.0;  // due in the next frame
  player.push(std::move(e));
}

TimelineEvent TouchPlay::event(TimelineEvent::Op op, std::string name) {
  TimelineEvent e;
  e.op = op;
  e.name = std::move(name);
  return e;
}

void TouchPlay::tap(const std::string& path) {
  GameObject* o = find(path);
  ASSERT_TRUE(o && o->active_in_hierarchy()) << path << " does not show";
  auto r = ui().screen_rect(*o);
  ASSERT_TRUE(r) << path << " is not on screen";
  GameObject* hit = ui().hit_test(r->center());
  ASSERT_EQ(pointer_target_at(hit), pointer_target_at(o))
      << "a tap on " << path << " lands on " << (hit ? hit->path() : "nothing");
  tap_if_shown(path);
  frames(4);  // what it opens has its moment
}

void TouchPlay::tap_if_shown(const std::string& path) {
  push(event(TimelineEvent::Op::Tap, path));
  frames(2);
}

void TouchPlay::key_press(const std::string& name) {
  push(event(TimelineEvent::Op::KeyPress, name));
  frames(6);
}

void TouchPlay::stick(double seconds, float degrees) {
  TimelineEvent e = event(TimelineEvent::Op::Touch, "Canvas/Controls/Joystick");
  e.seconds = seconds;
  e.direction = vec2(std::cos(glm::radians(degrees)), std::sin(glm::radians(degrees)));
  push(e);
  frames(1);
  while (player.fingers_down()) frames(1);
}

float TouchPlay::yaw_to(vec3 p) {
  vec3 d = p - at("Cat").position();
  return glm::degrees(std::atan2(d.x, d.z));
}

float TouchPlay::turn_to(vec3 p) {
  return std::remainder(yaw_to(p) - at("Camera").get_component<RPGCamera>()->x, 360.0f);
}

vec2 TouchPlay::stick_centre() { return ui().screen_rect(at("Canvas/Controls/Joystick"))->center(); }
float TouchPlay::stick_reach() { return ui().screen_rect(at("Canvas/Controls/Joystick"))->size().x * 0.5f; }

float TouchPlay::steer(vec3 p, float stop) {
  vec3 d = p - at("Cat").position();
  d.y = 0.0f;
  float left = glm::length(d);
  float error = turn_to(p);
  float push = std::fabs(error) < 25.0f && left > stop ? std::min(1.0f, 0.3f + left - stop) : 0.0f;
  frame([&] {
    if (std::fabs(error) > 1.0f) {
      float px = std::clamp(error / kDegreesPerPixel, -30.0f, 30.0f);
      ui().pointer_down(kLook, look_spot);
      ui().pointer_move(kLook, look_spot + vec2(px, 0.0f));
      ui().pointer_up(kLook, look_spot + vec2(px, 0.0f));
    }
    thumb(vec2(0.0f, push));
  });
  return left;
}

float TouchPlay::head_for(vec3 p, float stop) {
  vec3 cat = at("Cat").position();
  // The way round walls, planned on the nav mesh as a player picks a way
  // round the house: again every half second or when the goal moves.
  if (polls >= replan_at || glm::distance(p, way_goal) > 0.5f) {
    way.clear();
    const NavMesh* mesh = NavWorld::of(*world).mesh();
    if (mesh && mesh->find_path(cat, p, way) && !way.empty()) way.erase(way.begin());
    way_goal = p;
    replan_at = polls + 30;
  }
  while (way.size() > 1 && glm::length(vec2(way.front().x - cat.x, way.front().z - cat.z)) < 0.4f)
    way.erase(way.begin());
  vec3 d = p - cat;
  float left = glm::length(vec2(d.x, d.z));
  // Held up for half a second with the stick pushed: the thumb comes off
  // and goes down again (after a bite the cat stands until the stick has
  // been let go); held up again, a step sideways.
  if (detour > 0) {
    --detour;
    push_stick(90.0f, 1.0f);
    return left;
  }
  if (polls % 30 == 0) {
    bool pushing = world->input().axis("Vertical") > 0.5f;
    bool moved = glm::distance(cat, last_spot) > 0.2f;
    stuck = pushing && !moved ? stuck + 1 : 0;
    last_spot = cat;
    if (stuck == 1) {
      let_go();
      return left;
    }
    if (stuck >= 2) {
      detour = 30;
      stuck = 0;
      return left;
    }
  }
  if (way.size() > 1) {
    steer(way.front(), 0.0f);
    return left;
  }
  steer(p, stop);
  return left;
}

void TouchPlay::push_stick(float degrees, float push) {
  vec2 off = vec2(std::sin(glm::radians(degrees)), std::cos(glm::radians(degrees))) * push;
  frame([&] { thumb(off); });
}

// A thumb lifts off a stick that has gone (a pop-up took the controls) and
// comes down again once it is back.
void TouchPlay::thumb(vec2 offset) {
  if (!shows("Canvas/Controls/Joystick")) {
    if (stick_down) ui().pointer_up(kStick, look_spot);
    stick_down = false;
    return;
  }
  vec2 centre = stick_centre();
  // A stick that let the thumb go (it was hidden for a while between two
  // frames) reads nothing: the thumb goes down on it again.
  if (stick_down && glm::length(offset) > 0.1f &&
      at("Canvas/Controls/Joystick").get_component<Joystick>()->value == vec2(0.0f)) {
    ui().pointer_up(kStick, centre);
    stick_down = false;
  }
  if (!stick_down) ui().pointer_down(kStick, centre);
  stick_down = true;
  ui().pointer_move(kStick, centre + offset * stick_reach());
}

void TouchPlay::let_go() {
  if (!stick_down) return;
  vec2 centre = stick_centre();
  frame([&] { ui().pointer_up(kStick, centre); });
  stick_down = false;
}

void TouchPlay::walk(const std::vector<vec3>& waypoints, float within) {
  for (const vec3& p : waypoints) {
    int frames_left = 60 * 20;
    while (steer(p) > within && --frames_left > 0) {
    }
    EXPECT_GT(frames_left, 0) << "did not reach " << p.x << "," << p.z << " from " << at("Cat").position().x << ","
                              << at("Cat").position().z;
  }
  let_go();
}

void TouchPlay::face(vec3 p) {
  for (int i = 0; i < 120 && std::fabs(turn_to(p)) > 2.0f; ++i)
    frame([&] {
      float px = std::clamp(turn_to(p) / kDegreesPerPixel, -30.0f, 30.0f);
      ui().pointer_down(kLook, look_spot);
      ui().pointer_move(kLook, look_spot + vec2(px, 0.0f));
      ui().pointer_up(kLook, look_spot + vec2(px, 0.0f));
    });
  vec2 centre = stick_centre();
  frame([&] { ui().pointer_down(kStick, centre + vec2(0.0f, 2.0f)); });
  frame([&] { ui().pointer_up(kStick, centre); });
  stick_down = false;
}

void TouchPlay::frame(const std::function<void()>& f) {
  fingers = f;
  frames(1);
  fingers = nullptr;
}

}  // namespace pq::test
