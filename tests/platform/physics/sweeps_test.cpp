// Controller sweeps take shortcuts in the common cases: straight down onto a
// box's flat top, and past what their bounds keep clear of. Each must hit
// where Bullet's own cast does, in a world of Bullet's own.

#include <btBulletCollisionCommon.h>

#include <memory>

#include "physics_fixture.h"

namespace pq {
namespace {

using test::PhysicsFixture;

class SweepsTest : public PhysicsFixture {};

// The same single box in a plain Bullet world, to be swept with Bullet's own cast. Members are
// built in the order they are declared, and the dispatcher and the world are built from the ones
// above them, so keep that order.
struct Reference {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btCollisionWorld world{&dispatcher, &broadphase, &config};
  btBoxShape box;
  btCollisionObject object;

  // Takes the full size, like the fixture's box(); Bullet's box shape wants half extents, hence
  // the 0.5.
  Reference(vec3 centre, vec3 size, float yaw_degrees)
      : box(btVector3(size.x, size.y, size.z) * 0.5f) {
    object.setCollisionShape(&box);
    // Has to come before the object is added, because Bullet works out its broadphase bounds from
    // the transform at that moment.
    object.setWorldTransform(
        btTransform(btQuaternion(btVector3(0, 1, 0), glm::radians(yaw_degrees)),
                    btVector3(centre.x, centre.y, centre.z)));
    world.addCollisionObject(&object);
  }
  // Returns false on a miss and leaves both outputs as they were. Bullet's capsule height is only
  // the part between the cap centres, so half = 0.5 and radius = 0.5 make a capsule 2 tall.
  bool sweep(float radius, float half, vec3 from, vec3 to, float& distance, float& normal_y) {
    btCapsuleShape capsule(radius, 2.0f * half);
    btVector3 a(from.x, from.y, from.z), b(to.x, to.y, to.z);
    btCollisionWorld::ClosestConvexResultCallback cb(a, b);
    world.convexSweepTest(&capsule, btTransform(btQuaternion::getIdentity(), a),
                          btTransform(btQuaternion::getIdentity(), b), cb, 0.0f);
    if (!cb.hasHit()) return false;
    // The fraction is a share of the path. From y = 1.5 to 0.2 the path is 1.3, and touching the
    // top at 1.0 gives about 0.385, a distance of 0.5.
    distance = cb.m_closestHitFraction * glm::length(to - from);
    normal_y = cb.m_hitNormalWorld.normalized().y();
    return true;
  }
};

TEST_F(SweepsTest, ControllerSweepsHitWhereBulletsOwnCastDoes) {
  struct Case {
    const char* name;
    vec3 box_centre, box_size;
    float yaw;
    vec3 from, to;  // the capsule's centre; radius 0.5, segment 1
  };
  const vec3 slab{0, -0.5f, 0}, slab_size{10, 1, 10};  // top at y = 0, sides at ±5
  // Over a flat top at y = 0 the capsule's centre stops at 1.0, so a sweep ending at 1.1 must
  // miss. Just beside the box, at x = 5.3, the cap still catches the rim, with a slanted normal
  // whose y is about 0.8. Past the wall's end, z = 2.52 less the radius leaves only 0.02 of
  // clearance, so that one must miss.
  const Case cases[] = {
      {"down onto the middle of the top", slab, slab_size, 0, {1, 1.5f, 2}, {1, 0.2f, 2}},
      {"down, stopping short of the top", slab, slab_size, 0, {1, 1.5f, 2}, {1, 1.1f, 2}},
      {"down from a skin above the top", slab, slab_size, 0, {1, 1.08f, 2}, {1, 0.9f, 2}},
      {"down from touching the top", slab, slab_size, 0, {1, 1.0008f, 2}, {1, 0.9f, 2}},
      {"down over the rounded rim", slab, slab_size, 0, {4.999f, 1.5f, 0}, {4.999f, 0.2f, 0}},
      {"down just beside the box", slab, slab_size, 0, {5.3f, 1.5f, 4.9f}, {5.3f, -2.0f, 4.9f}},
      {"down past a turned box's corner",
       slab,
       slab_size,
       30,
       {4.9f, 1.5f, 4.9f},
       {4.9f, 0.2f, 4.9f}},
      {"down onto a turned box", slab, slab_size, 30, {4.6f, 1.5f, 0}, {4.6f, 0.2f, 0}},
      {"down onto a small block",
       {0, 0.25f, 0},
       {0.5f, 0.5f, 0.5f},
       0,
       {0.1f, 2.0f, -0.1f},
       {0.1f, 0.5f, -0.1f}},
      {"up away from the top", slab, slab_size, 0, {1, 1.08f, 2}, {1, 1.5f, 2}},
      {"across, lifted clear of the top", slab, slab_size, 0, {1, 1.4f, 2}, {3, 1.4f, 2}},
      {"across into a wall", {3, 1, 0}, {1, 2, 4}, 0, {0, 1.2f, 0}, {3, 1.2f, 0}},
      {"across, passing a wall's end", {3, 1, 0}, {1, 2, 4}, 0, {0, 1.2f, 2.52f}, {5, 1.2f, 2.52f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    w.world = std::make_unique<World>(w.content, w.store, w.log, 7);
    GameObject* block = box("Block", c.box_centre, c.box_size);
    block->set_rotation(glm::angleAxis(glm::radians(c.yaw), vec3(0, 1, 0)));
    // The block was made and turned with no frame run since, so the physics world is brought up to
    // date before the sweep.
    physics().sync();
    Reference reference(c.box_centre, c.box_size, c.yaw);

    float want_distance = 0.0f, want_normal_y = 0.0f;
    bool want = reference.sweep(0.5f, 0.5f, c.from, c.to, want_distance, want_normal_y);
    PhysicsWorld::SweepHit hit;
    bool got = physics().sweep_capsule(0.5f, 0.5f, c.from, c.to, nullptr, CollisionFilter{}, hit);
    // Whether anything was hit must agree first; on a shared miss there is no distance or normal
    // to compare.
    ASSERT_EQ(got, want);
    if (!got) continue;
    EXPECT_NEAR(hit.distance, want_distance, 5e-4f);
    EXPECT_NEAR(hit.normal.y, want_normal_y, 1e-3f);
  }
}

}  // namespace
}  // namespace pq
