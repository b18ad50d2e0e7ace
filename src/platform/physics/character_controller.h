#pragma once
// A capsule character controller. It moves only when told to, sliding along
// what it meets (static and dynamic colliders, other controllers), climbing
// steps up to step_offset and slopes up to slope_limit, and keeping skin_width
// away from surfaces. It never pushes rigid bodies; they collide with it as
// with a wall that moves. The capsule stays upright whatever the object's
// rotation; `center` is its offset from the object's position in world axes.

#include "platform/physics/physics_world.h"
#include "platform/runtime/component.h"
#include "platform/runtime/math.h"

namespace pq {

class CharacterController : public Component {
  PQ_COMPONENT(CharacterController)
 public:
  vec3 center{0.0f};
  float radius = 0.5f;
  float height = 2.0f;  // end to end, caps included
  float step_offset = 0.3f;
  float slope_limit = 45.0f;  // degrees
  float skin_width = 0.08f;
  int32_t layer = 0;            // collision_filter.h
  int32_t collision_mask = -1;  // layers it collides with, one bit each
  // What the last move did (also shown in dumps).
  vec3 velocity{0.0f};
  bool grounded = false;
  bool touched_sides = false;
  bool touched_above = false;

  // Moves by `displacement` (world units) with collide-and-slide. Grounded and
  // the touched flags describe this move only.
  void move(vec3 displacement);
  // Moves at `speed` (units per second, its vertical part ignored) for this
  // frame's time, with gravity pulling. Returns whether it is grounded.
  bool simple_move(vec3 speed);

  bool is_grounded() const { return grounded; }
  // The last move met ground below (the same test as grounded).
  bool touched_below() const { return grounded; }

  void on_enable() override;
  void on_disable() override;
  static void reflect(TypeBuilder<CharacterController>& t);

 private:
  float fall_speed_ = 0.0f;  // simple_move's gravity, units per second (negative: down)
  PhysicsWorld::OverlapMemo overlaps_;  // standing still, it is not tested again
  PhysicsWorld::SweepMemo ground_;      // nor is the ground under a long fall
};

}  // namespace pq
