/*
 * Moves an object along the corners of a planned nav-mesh path, one step per update. An update
 * plans when the path is missing, made for another destination or half a second old, derives a
 * speed from the distance left, walks that far through the corners, then sets the object on the
 * mesh's surface and turns it. corners_ carries the path between frames and shrinks as corners are
 * reached, while planned_for_ tells whether it still fits the destination.
 */
#include "platform/nav/nav_agent.h"

#include <algorithm>
#include <cmath>

#include "platform/nav/nav_world.h"
#include "platform/runtime/world.h"

namespace pq {

namespace {
constexpr float kReplanSeconds = 0.5f;  // paths are short: planning again is cheap
constexpr float kArrived = 1e-3f;
}  // namespace

void NavAgent::set_destination(vec3 target) {
  destination = target;
  has_destination = true;
}

void NavAgent::reset_path() {
  has_destination = false;
  corners_.clear();
  remaining_distance = 0.0f;
  velocity = vec3(0.0f);
  current_speed_ = 0.0f;
}

bool NavAgent::has_path_to_destination() const {
  return has_destination && !corners_.empty() && planned_for_ == destination;
}

void NavAgent::on_disable() {
  velocity = vec3(0.0f);
  current_speed_ = 0.0f;
}

bool NavAgent::plan(vec3 from) {
  corners_.clear();
  planned_for_ = destination;
  // A failed plan leaves corners_ empty, so the next update plans again at once instead of waiting
  // out this timer.
  replan_in_ = kReplanSeconds;
  const NavMesh* mesh = NavWorld::of(world()).mesh();
  if (!mesh) return false;
  if (!mesh->find_path(from, destination, corners_)) {
    world().log().once("nav-agent:" + object().path(),
                       "NavAgent on " + object().path() + ": no path (the agent or its destination is off the nav mesh)");
    return false;
  }
  return true;
}

void NavAgent::update() {
  float dt = world().time().delta_time();
  // The velocity at the end is divided by dt, so a frame without time has to stop here.
  if (!has_destination || dt <= 0.0f) return;
  vec3 from = object().position();
  replan_in_ -= dt;
  if (corners_.empty() || destination != planned_for_ || replan_in_ <= 0.0f) {
    if (!plan(from)) {
      remaining_distance = 0.0f;
      velocity = vec3(0.0f);
      return;
    }
  }
  auto remaining = [&](vec3 p) {
    float d = 0.0f;
    for (vec3 c : corners_) {
      d += glm::length(c - p);
      p = c;
    }
    return d;
  };
  float left = remaining(from) - std::max(stopping_distance, 0.0f);
  if (left <= kArrived) {
    remaining_distance = stopping_distance > 0.0f ? remaining(from) : 0.0f;
    velocity = vec3(0.0f);
    current_speed_ = 0.0f;
    return;
  }

  float wanted = std::max(speed, 0.0f);
  // Braking from speed v takes v*v / (2 * acceleration), so this is the highest speed that can
  // still stop in time: with acceleration 8 and 1 unit left the cap is 4, and the default speed of
  // 3.5 starts to drop at about 0.77 units.
  if (auto_braking) wanted = std::min(wanted, std::sqrt(2.0f * std::max(acceleration, 0.01f) * left));
  current_speed_ = wanted < current_speed_ ? wanted : std::min(wanted, current_speed_ + acceleration * dt);
  float step = std::min(current_speed_ * dt, left);

  vec3 p = from;
  while (step > 0.0f && !corners_.empty()) {
    vec3 to_corner = corners_.front() - p;
    float d = glm::length(to_corner);
    if (d <= step) {
      p = corners_.front();
      step -= d;
      // The last corner stays, so a walked path still counts as one; without the break, a leftover
      // step would loop for ever at distance zero.
      if (corners_.size() > 1) corners_.erase(corners_.begin());
      else break;
    } else {
      p += to_corner / d * step;
      step = 0.0f;
    }
  }
  float h = 0.0f;
  if (const NavMesh* mesh = NavWorld::of(world()).mesh(); mesh && mesh->height_at(p, h)) p.y = h;
  object().set_position(p);
  velocity = (p - from) / dt;
  face(p - from, dt);
  remaining_distance = remaining(p);
}

void NavAgent::face(vec3 direction, float dt) {
  direction.y = 0.0f;
  if (glm::length(direction) < 1e-5f) return;
  quat want = look_rotation(glm::normalize(direction));
  quat now = object().rotation();
  float angle = glm::degrees(glm::angle(glm::inverse(now) * want));
  float max_turn = std::max(angular_speed, 0.0f) * dt;
  // At 120 degrees per second and a dt of 0.02 a frame may turn 2.4 degrees, so a 90-degree turn
  // begins with a slerp by 2.4 / 90.
  if (angle <= max_turn || angle < 1e-3f) object().set_rotation(want);
  else object().set_rotation(glm::slerp(now, want, max_turn / angle));
}

void NavAgent::reflect(TypeBuilder<NavAgent>& t) {
  t.field("speed", &NavAgent::speed)
      .field("acceleration", &NavAgent::acceleration)
      .field("angular_speed", &NavAgent::angular_speed)
      .field("stopping_distance", &NavAgent::stopping_distance)
      .field("auto_braking", &NavAgent::auto_braking)
      .field("destination", &NavAgent::destination)
      .field("has_destination", &NavAgent::has_destination)
      .field("remaining_distance", &NavAgent::remaining_distance)
      .field("velocity", &NavAgent::velocity);
}

}  // namespace pq
