#pragma once
// The physics of one World, on Bullet: colliders, rigid bodies, controllers,
// triggers and queries. Made on first use (PhysicsWorld::of) and owned by the
// World as a per-world service; it steps as a FrameService at the fixed step.
//
// Each fixed step: objects whose colliders changed are rebuilt, every pose
// game code changed is copied in, bodies are simulated and their poses copied
// out, then collision-enter and trigger enter/stay/exit callbacks run. The
// same pose sync runs before every query, so a query sees objects where game
// code just put them.
//
// Triggers: a trigger overlapping a solid collider, a rigid body or a
// controller of another object gets on_trigger_enter on the first step of
// the overlap, on_trigger_stay on each later step and on_trigger_exit on the
// first step without it; both objects' enabled components receive each call,
// the trigger's first. Exits come before enters and stays within a step. A
// pair ends silently (no exit) when either side is disabled, deactivated or
// destroyed. Two triggers never report each other. Layers (collision_filter.h)
// decide which solids, bodies and controllers block each other and which
// pairs a trigger reports.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/physics/collision_filter.h"
#include "platform/physics/shape.h"
#include "platform/runtime/handle.h"
#include "platform/runtime/world.h"

namespace pq {

struct RaycastHit {
  ObjectRef object;      // the hit collider's object
  Handle collider;       // the collider, rigid body or controller component that was hit
  vec3 point{0.0f};      // world position of the contact
  vec3 normal{0.0f};     // surface normal there, pointing back at the caster
  float distance = 0.0f;  // along the query's direction from its origin
};

class PhysicsWorld : public FrameService {
 public:
  explicit PhysicsWorld(World& world);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The world's physics, made and registered on first use.
  static PhysicsWorld& of(World& world);

  // --- queries ---------------------------------------------------------------
  // Each returns the first hit along the way, ignoring triggers and every
  // collider that already contains the start (for a sphere: overlaps it).
  // A zero direction or a distance <= 0 hits nothing. `out` is written only
  // on a hit.
  bool raycast(vec3 origin, vec3 direction, float max_distance, RaycastHit& out);
  bool sphere_cast(vec3 origin, float radius, vec3 direction, float max_distance, RaycastHit& out);
  // The segment from `from` to `to`.
  bool linecast(vec3 from, vec3 to, RaycastHit& out);

  vec3 gravity() const { return gravity_; }
  void set_gravity(vec3 gravity);

  // --- for the physics components ----------------------------------------------
  // The object's colliders, body or controller changed; rebuilt before the
  // next step or query.
  void invalidate(GameObject& object);
  // Brings Bullet up to date with every object (rebuilds and poses).
  void sync();
  // Copies one object's pose in now (a controller that just moved).
  void sync_object(GameObject& object);

  struct SweepHit {
    vec3 normal{0.0f};
    float distance = 0.0f;
  };
  // Sweeps an upright capsule centred at `from` to `to` against solids,
  // bodies and controllers of objects other than `ignore` (and its
  // children) that `filter` collides with, skipping surfaces it moves away
  // from and those whose normal points up less than `min_normal_y`. Call
  // sync() first.
  bool sweep_capsule(float radius, float half_segment, vec3 from, vec3 to, const GameObject* ignore,
                     const CollisionFilter& filter, SweepHit& out, float min_normal_y = -1.0f);
  // What a capsule query's answer depends on besides its place: the capsule,
  // the filter, and the records near (creation number and pose stamp of each).
  struct CapsuleMemo {
    bool valid = false;
    float radius = 0.0f, half_segment = 0.0f;
    uint32_t layer_bit = 0, mask = 0;
    std::vector<uint64_t> around;
    bool same(float r, float half, const CollisionFilter& f, const std::vector<uint64_t>& near) const {
      return valid && radius == r && half_segment == half && layer_bit == f.layer_bit && mask == f.mask &&
             around == near;
    }
    void keep(float r, float half, const CollisionFilter& f, std::vector<uint64_t> near) {
      valid = true;
      radius = r;
      half_segment = half;
      layer_bit = f.layer_bit;
      mask = f.mask;
      around = std::move(near);
    }
  };
  // A caller's last sweep that hit. The same sweep among unchanged
  // surroundings (what its path passes near, each one's pose) hits the same,
  // so a controller standing on the ground does not look down again.
  struct SweepMemo : CapsuleMemo {
    float min_normal_y = 0.0f;
    vec3 from{0.0f}, to{0.0f};
    SweepHit hit;
  };
  bool sweep_capsule(float radius, float half_segment, vec3 from, vec3 to, const GameObject* ignore,
                     const CollisionFilter& filter, SweepHit& out, float min_normal_y, SweepMemo& memo);
  // A caller's last overlap check that found nothing to push out of. The
  // same check among unchanged surroundings (what is near, each one's pose)
  // gives the same answer, so a capsule standing still is not tested again.
  struct OverlapMemo : CapsuleMemo {
    vec3 center{0.0f};
  };
  // Where an upright capsule at `center` must go to overlap nothing solid
  // that `filter` collides with.
  vec3 resolve_overlaps(float radius, float half_segment, vec3 center, const GameObject* ignore,
                        const CollisionFilter& filter, OverlapMemo* memo = nullptr);

  void fixed_step(float dt) override;

  // Bodies in Bullet now (tests, dumps).
  size_t body_count() const;

 private:
  // The creation number and pose stamp of each record whose box meets lo..hi
  // and that a query with `filter` ignoring `ignore` would visit, in creation order.
  void records_near(vec3 lo, vec3 hi, const GameObject* ignore, const CollisionFilter& filter,
                    std::vector<uint64_t>& out);

  struct Impl;
  void run_collisions();
  void run_triggers();

  World& world_;
  vec3 gravity_{0.0f, -9.81f, 0.0f};
  std::unique_ptr<Impl> impl_;
};

}  // namespace pq
