#include "platform/physics/character_controller.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/physics_world.h"
#include "platform/runtime/world.h"

namespace pq {

namespace {

// One collide-and-slide pass along `motion`: up to four sweeps, each ending
// skin away from what it met and sliding the rest along that surface.
struct Slider {
  PhysicsWorld& physics;
  PhysicsWorld::SweepMemo* ground;
  const GameObject* self;
  CollisionFilter filter;
  float radius, half, skin, cos_limit;
  bool hit_wall = false;

  vec3 slide(vec3 pos, vec3 motion) {
    for (int i = 0; i < 4; ++i) {
      float len = glm::length(motion);
      if (len < 1e-6f) break;
      vec3 dir = motion / len;
      PhysicsWorld::SweepHit hit;
      if (!physics.sweep_capsule(radius, half, pos, pos + dir * (len + skin), self, filter, hit)) {
        pos += motion;
        break;
      }
      float travel = std::clamp(hit.distance - skin, 0.0f, len);
      pos += dir * travel;
      vec3 n = hit.normal;
      if (n.y < cos_limit) {
        // Too steep to walk: a wall, which only stops the part into it.
        hit_wall = true;
        n.y = std::min(n.y, 0.0f);
        if (n.y < 0.0f && glm::length(vec3(n.x, 0.0f, n.z)) < 1e-4f) n = vec3(0.0f, -1.0f, 0.0f);
        n = glm::normalize(n);
      }
      vec3 rest = dir * (len - travel);
      motion = rest - n * std::min(glm::dot(rest, n), 0.0f);
    }
    return pos;
  }

  // A straight sweep up or down by `distance`; returns how far it got and
  // whether it met something within skin of the end. Going down, only
  // walkable ground stops it: it sinks into a steep face, and the overlap is
  // resolved at the next move, which slides it off.
  bool vertical(vec3 pos, float distance, float sign, float& got) {
    PhysicsWorld::SweepHit hit;
    vec3 dir{0.0f, sign, 0.0f};
    float min_normal_y = sign < 0.0f ? cos_limit - 1e-4f : -1.0f;
    got = distance;
    // A long fall (gravity that is never reset) is first swept a short way:
    // a hit there is the first hit of the whole fall, and the short sweep
    // tests far fewer triangles.
    constexpr float kShortDrop = 0.25f;
    if (sign < 0.0f && distance > 4.0f * kShortDrop &&
        physics.sweep_capsule(radius, half, pos, pos + dir * (kShortDrop + skin * 1.25f), self, filter, hit,
                              min_normal_y, *ground)) {
      got = std::clamp(hit.distance - skin, 0.0f, distance);
      return true;
    }
    // A little past skin, so that ground exactly skin below still counts.
    float reach = distance + skin * 1.25f;
    if (!physics.sweep_capsule(radius, half, pos, pos + dir * reach, self, filter, hit, min_normal_y)) return false;
    got = std::clamp(hit.distance - skin, 0.0f, distance);
    return true;
  }
};

}  // namespace

void CharacterController::move(vec3 displacement) {
  if (!is_active_and_enabled()) return;
  PhysicsWorld& physics = PhysicsWorld::of(world());
  physics.sync();
  float r = std::max(radius, 1e-3f);
  Slider s{physics,
           &ground_,
           &object(),
           CollisionFilter::of(layer, collision_mask),
           r,
           std::max(height * 0.5f - r, 0.0f),
           std::max(skin_width, 1e-4f),
           std::cos(glm::radians(std::clamp(slope_limit, 0.0f, 90.0f)))};
  grounded = touched_sides = touched_above = false;
  vec3 start = object().position() + center;
  vec3 pos = physics.resolve_overlaps(s.radius, s.half, start, &object(), s.filter, &overlaps_);

  // Up (jump and step offset), across, then down (fall and the step back).
  vec3 across{displacement.x, 0.0f, displacement.z};
  bool moving_across = glm::length(across) > 1e-6f;
  float up = std::max(displacement.y, 0.0f);
  float lift = moving_across ? std::max(step_offset, 0.0f) : 0.0f;
  float lifted = 0.0f;
  if (up + lift > 0.0f) {
    float got = 0.0f;
    if (s.vertical(pos, up + lift, 1.0f, got) && got < up) touched_above = true;
    lifted = std::max(got - up, 0.0f);
    pos.y += got;
  }
  if (moving_across) {
    pos = s.slide(pos, across);
    touched_sides = s.hit_wall;
  }
  float drop = std::max(-displacement.y, 0.0f) + lifted;
  if (drop > 0.0f) {
    float got = 0.0f;
    grounded = s.vertical(pos, drop, -1.0f, got);
    pos.y -= got;
  }

  object().set_position(pos - center);
  float dt = world().time().delta_time();
  velocity = dt > 0.0f ? (pos - start) / dt : vec3(0.0f);
  physics.sync_object(object());
}

bool CharacterController::simple_move(vec3 speed) {
  if (!is_active_and_enabled()) return false;
  float dt = world().time().delta_time();
  PhysicsWorld& physics = PhysicsWorld::of(world());
  fall_speed_ += physics.gravity().y * dt;
  move(vec3(speed.x, fall_speed_, speed.z) * dt);
  if (grounded) fall_speed_ = 0.0f;
  return grounded;
}

void CharacterController::on_enable() { PhysicsWorld::of(world()).invalidate(object()); }

void CharacterController::on_disable() {
  if (auto* physics = world().find_service<PhysicsWorld>()) physics->invalidate(object());
}

void CharacterController::reflect(TypeBuilder<CharacterController>& t) {
  t.field("center", &CharacterController::center)
      .field("radius", &CharacterController::radius)
      .field("height", &CharacterController::height)
      .field("step_offset", &CharacterController::step_offset)
      .field("slope_limit", &CharacterController::slope_limit)
      .field("skin_width", &CharacterController::skin_width)
      .field("layer", &CharacterController::layer)
      .field("collision_mask", &CharacterController::collision_mask)
      .field("velocity", &CharacterController::velocity)
      .field("grounded", &CharacterController::grounded)
      .field("touched_sides", &CharacterController::touched_sides)
      .field("touched_above", &CharacterController::touched_above);
}

}  // namespace pq
