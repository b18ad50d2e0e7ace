#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <unordered_map>
#include <unordered_set>

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <btBulletDynamicsCommon.h>

#include "platform/physics/broadphase.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/colliders.h"
#include "platform/physics/rigid_body.h"

namespace pq {

// ---------------------------------------------------------------------------
// Index
//   conversions and filters
//   records: what one object put into Bullet
//   building records from components
//   pose sync
//   the step: bodies, collisions, triggers
//   queries and controller sweeps

namespace {

btVector3 bt(vec3 v) { return {v.x, v.y, v.z}; }
btQuaternion bt(quat q) { return {q.x, q.y, q.z, q.w}; }
btTransform bt(vec3 p, quat q) { return btTransform(bt(q), bt(p)); }
vec3 to_vec(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
quat to_quat(const btQuaternion& q) { return quat(q.w(), q.x(), q.y(), q.z()); }

// Enabled, on an active object, and not destroyed.
bool alive(const Component* c) {
  return c && component_slots().get(c->handle()) == c && c->is_active_and_enabled();
}
bool alive(Handle h) { return alive(static_cast<Component*>(component_slots().get(h))); }

bool is_identity(quat q) { return std::abs(std::abs(q.w) - 1.0f) < 1e-6f; }

bool same_or_below(const GameObject* o, const GameObject* root) {
  for (; o; o = o->parent())
    if (o == root) return true;
  return false;
}

}  // namespace

// Bullet recomputes every object's bounds at every step. Here only the bodies
// Bullet moves itself are recomputed: everything else got its bounds when game
// code moved it (pose_in), and recomputing them would change nothing. The
// broadphase moves an object it has not seen updated for a step into its fixed
// tree, so the others are kept in its current stage instead: the same trees,
// pairs and order as the full pass, without visiting every idle object.
struct Dynamics : btDiscreteDynamicsWorld {
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
  Broadphase* dbvt = nullptr;
  std::vector<btCollisionObject*> bodies;  // simulated rigid bodies

  // Bullet walks its object array several times a step (islands, kinematic
  // state), so only the rigid bodies it simulates are listed there. Solids,
  // zones and controllers are broadphase leaves alone: pairs and queries find
  // them there just the same, and as static objects they join no island.
  void add(btCollisionObject* co, int group, int mask) {
    if (auto* rigid = btRigidBody::upcast(co)) return addRigidBody(rigid, group, mask);
    btVector3 lo, hi;
    co->getCollisionShape()->getAabb(co->getWorldTransform(), lo, hi);
    co->setBroadphaseHandle(getBroadphase()->createProxy(
        lo, hi, co->getCollisionShape()->getShapeType(), co, group, mask, getDispatcher()));
  }
  void remove(btCollisionObject* co) {
    if (auto* rigid = btRigidBody::upcast(co)) return removeRigidBody(rigid);
    if (btBroadphaseProxy* proxy = co->getBroadphaseHandle()) {
      getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(proxy, getDispatcher());
      getBroadphase()->destroyProxy(proxy, getDispatcher());
      co->setBroadphaseHandle(nullptr);
    }
  }

  void updateAabbs() override {
    std::sort(bodies.begin(), bodies.end(),
              [](auto* a, auto* b) { return a->getWorldArrayIndex() < b->getWorldArrayIndex(); });
    for (btCollisionObject* b : bodies) updateSingleAabb(b);
    // The next collide() steps to the other stage and retires what is in it;
    // what was updated since the last one moves there, and the stage steps back.
    int now = dbvt->m_stageCurrent, kept = (now + 1) % btDbvtBroadphase::STAGECOUNT;
    btDbvtProxy*& from = dbvt->m_stageRoots[now];
    if (!from) return;
    btDbvtProxy* last = from;
    for (btDbvtProxy* p = from; p; p = p->links[1]) {
      p->stage = kept;
      last = p;
    }
    btDbvtProxy*& to = dbvt->m_stageRoots[kept];
    last->links[1] = to;
    if (to) to->links[0] = last;
    to = from;
    from = nullptr;
    dbvt->m_stageCurrent = kept;
  }
};

struct PhysicsWorld::Impl {
  enum class Kind { Solid, Body, Controller, Trigger };

  // What one collider, body or controller put into Bullet. What the pose
  // sync reads of a record that moved comes first, in three cache lines.
  struct alignas(64) Record {
    Kind kind = Kind::Solid;
    bool restamped = false;  // listed in Impl::restamped
    bool gone = false;       // being removed
    bool leaf_box_known = false;
    uint64_t seq = 0;  // creation order: callbacks run in it
    ObjectRef object;
    // Changes whenever Bullet's pose of it changes (a turn that changes nothing aside).
    uint64_t pose_stamp = 0;
    vec3 position{0.0f}, scale{1.0f};
    quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    vec3 offset{0.0f};  // controller: centre offset in world axes
    std::vector<std::unique_ptr<btCollisionShape>> shapes;  // before the body, which goes first
    std::unique_ptr<btCollisionObject> body;
    // The body's proxy, kept here so that a crowd's sync reads the record alone.
    btBroadphaseProxy* proxy = nullptr;
    btVector3 extent{0, 0, 0};  // controller: its capsule's half box, as Bullet's bounds take it
    // Controller in a tree of ours: its leaf's box since it was last re-filed.
    btDbvtVolume leaf_box;

    Handle owner;                  // collider, rigid body or controller
    std::vector<ShapePart> parts;  // in the object's frame (a controller's: around its centre)
    vec3 velocity{0.0f};
    CollisionFilter filter;
    size_t index = 0;  // in Impl::records
    // A trigger's last narrow-phase answers, reused while neither side moved.
    struct Seen {
      Record* record;
      uint64_t seq, pose_stamp;
      bool touching;
    };
    std::vector<Seen> seen;
    uint64_t seen_at_stamp = 0;

    btTransform transform() const {
      return kind == Kind::Controller ? bt(position + offset, quat(1, 0, 0, 0)) : bt(position, rotation);
    }
    // Turning it changes nothing Bullet tests: a controller stays upright, and
    // a lone sphere at the origin is the same sphere.
    bool turn_invariant() const {
      return kind == Kind::Controller ||
             (parts.size() == 1 && parts[0].kind == ShapePart::Kind::Sphere && parts[0].center == vec3(0.0f));
    }
    // Some part contains `point`, or comes within `radius` of it.
    bool reaches(vec3 point, float radius) const {
      vec3 p = kind == Kind::Controller ? position + offset : position;
      quat q = kind == Kind::Controller ? quat(1, 0, 0, 0) : rotation;
      for (const auto& part : parts)
        if (signed_distance(place(part, p, q), point) <= radius) return true;
      return false;
    }
  };

  // A trigger pair or a collision pair, by owner components.
  struct Pair {
    Handle a, b;
    ObjectRef oa, ob;
    bool operator==(const Pair& o) const { return a == o.a && b == o.b; }
  };
  using PairKey = std::pair<uint64_t, uint64_t>;
  static PairKey pair_key(const Pair& p) { return {p.a.key(), p.b.key()}; }
  static std::vector<PairKey> sorted_keys(const std::vector<Pair>& pairs) {
    std::vector<PairKey> keys;
    keys.reserve(pairs.size());
    for (const Pair& p : pairs) keys.push_back(pair_key(p));
    if (!std::is_sorted(keys.begin(), keys.end())) std::sort(keys.begin(), keys.end());
    return keys;
  }

  static Record* record_of(const btCollisionObject* co) {
    return co ? static_cast<Record*>(co->getUserPointer()) : nullptr;
  }
  static Record* record_of(const btBroadphaseProxy* proxy) {
    return record_of(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }
  // Each Bullet object carries its record's layer and mask, so a filter turns
  // it away without reading the record: in a crowd, a cache miss each.
  static CollisionFilter held_filter(const btBroadphaseProxy* proxy) {
    return {Broadphase::layer_bit(proxy), Broadphase::layer_mask(proxy)};
  }

  // Bounds lo..hi stay clear of the proxy's by more than any narrow phase's
  // tolerance: nothing swept inside them reaches it, and nothing inside them
  // touches it, so the narrow phase could only say so. The bounds are the
  // shape's own, kept as game code moves it, for all but a body: Bullet
  // updates a body's bounds as it steps, so they lag a step behind its pose.
  static constexpr float kClear = 0.01f;  // Bullet's sweeps stop within 0.001 of a hit
  static bool apart(const btBroadphaseProxy* p, const btVector3& lo, const btVector3& hi) {
    if (p->m_collisionFilterGroup & kBody) return false;
    for (int i = 0; i < 3; ++i)
      if (lo[i] > p->m_aabbMax[i] + kClear || hi[i] < p->m_aabbMin[i] - kClear) return true;
    return false;
  }

  // Broadphase pairs (bodies against what they touch) also obey the layers.
  struct LayerPairs : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
      if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
          !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
        return false;
      return held_filter(p0).collides(held_filter(p1));
    }
  };

  // What the ray and sphere queries report for their first hit.
  static bool fill_hit(const btCollisionObject* hit, const btVector3& point, const btVector3& normal,
                       float distance, RaycastHit& out) {
    Record* r = record_of(hit);
    out.object = r->object;
    out.collider = r->owner;
    out.point = to_vec(point);
    out.normal = glm::normalize(to_vec(normal));
    out.distance = distance;
    return true;
  }

  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  Broadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  Dynamics dynamics{&dispatcher, &broadphase, &solver, &config};
  LayerPairs layer_pairs;

  // An upright capsule dropped straight down onto the top of an unturned box,
  // over the top's flat part: its lowest point meets that face first, where
  // Bullet's cast finds it after two rounds of GJK (a controller's step back
  // down to the ground, at every move). False when Bullet must answer.
  static bool drop_onto_box(const btConvexShape& shape, const btTransform& from,
                            const btTransform& to, const btCollisionObject& co,
                            btCollisionWorld::ConvexResultCallback& result) {
    if (shape.getShapeType() != CAPSULE_SHAPE_PROXYTYPE ||
        co.getCollisionShape()->getShapeType() != BOX_SHAPE_PROXYTYPE)
      return false;
    const btVector3 &a = from.getOrigin(), &b = to.getOrigin();
    const btTransform& t = co.getWorldTransform();
    const auto& capsule = static_cast<const btCapsuleShape&>(shape);
    if (a.x() != b.x() || a.z() != b.z() || !(b.y() < a.y()) || capsule.getUpAxis() != 1 ||
        !(t.getBasis() == btMatrix3x3::getIdentity()))
      return false;
    const auto& box = static_cast<const btBoxShape&>(*co.getCollisionShape());
    // Within a margin of the top's rim the box is rounded: an edge may come first.
    btVector3 flat = box.getHalfExtentsWithoutMargin(), centre = t.getOrigin();
    if (std::abs(a.x() - centre.x()) > flat.x() || std::abs(a.z() - centre.z()) > flat.z())
      return false;
    float top = centre.y() + box.getHalfExtentsWithMargin().y();
    float gap = a.y() - capsule.getHalfHeight() - capsule.getRadius() - top;
    if (!(gap > kClear)) return false;  // touching or inside: Bullet's own answer
    float fraction = gap / (a.y() - b.y());
    if (fraction > 1.0f || !(fraction < result.m_closestHitFraction)) return true;
    btCollisionWorld::LocalConvexResult hit(&co, nullptr, btVector3(0, 1, 0),
                                            btVector3(a.x(), top, a.z()), fraction);
    result.addSingleResult(hit, true);
    return true;
  }

  // The box an upright shape with bounds local_lo..local_hi about its centre
  // passes through on its way from `from` to `to`.
  static void swept_bounds(const btVector3& from, const btVector3& to, const btVector3& local_lo,
                           const btVector3& local_hi, btVector3& lo, btVector3& hi) {
    lo = from;
    lo.setMin(to);
    lo += local_lo;
    hi = from;
    hi.setMax(to);
    hi += local_hi;
  }

  // Bullet's convexSweepTest for a shape that keeps its upright pose on the
  // way: the same walk of the broadphase and the same narrow-phase calls in
  // the same order, without first working out a turn that is not there (a
  // sixth of a controller's sweep).
  void sweep_upright(const btConvexShape& shape, vec3 from, vec3 to, btCollisionWorld::ConvexResultCallback& result) {
    struct Visit : btBroadphaseRayCallback {
      const btConvexShape* shape = nullptr;
      btTransform from, to;
      btVector3 lo, hi;  // the bounds of the whole sweep
      btCollisionWorld::ConvexResultCallback* result = nullptr;
      bool process(const btBroadphaseProxy* proxy) override {
        if (result->m_closestHitFraction == 0.0f) return false;  // touching at the start: nothing nearer
        auto* co = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (!apart(co->getBroadphaseHandle(), lo, hi) &&
            result->needsCollision(co->getBroadphaseHandle()) &&
            !drop_onto_box(*shape, from, to, *co, *result))
          btCollisionWorld::objectQuerySingle(shape, from, to, co, co->getCollisionShape(), co->getWorldTransform(),
                                              *result, 0.0f);
        return true;
      }
    } visit;
    visit.shape = &shape;
    visit.from = bt(from, quat(1, 0, 0, 0));
    visit.to = bt(to, quat(1, 0, 0, 0));
    visit.result = &result;
    btVector3 ray = visit.to.getOrigin() - visit.from.getOrigin();
    btVector3 dir = ray.fuzzyZero() ? btVector3(0, 0, 0) : ray.normalized();
    for (int i = 0; i < 3; ++i) {
      visit.m_rayDirectionInverse[i] = dir[i] == 0.0f ? btScalar(BT_LARGE_FLOAT) : 1.0f / dir[i];
      visit.m_signs[i] = visit.m_rayDirectionInverse[i] < 0.0f;
    }
    visit.m_lambda_max = dir.dot(ray);
    btVector3 lo, hi;
    shape.getAabb(btTransform::getIdentity(), lo, hi);
    swept_bounds(visit.from.getOrigin(), visit.to.getOrigin(), lo, hi, visit.lo, visit.hi);
    broadphase.rayTest(visit.from.getOrigin(), visit.to.getOrigin(), visit, lo, hi);
  }

  std::vector<std::unique_ptr<Record>> records;  // in no order: a removal moves the last one into its place
  // The bodies and the zones, and the other records stamped since the last
  // trigger pass, in creation order: the step need not walk every record.
  std::vector<Record*> body_records, trigger_records, restamped;
  // Most objects have one record, kept in the list itself: the pose sync of
  // a moving crowd then reads no block of the list's own for each.
  class RecordList {
   public:
    std::span<Record* const> items() const { return one_ ? std::span(&one_, 1) : std::span(many_); }
    bool empty() const { return !one_ && many_.empty(); }
    void add(Record* r) {
      if (empty()) {
        one_ = r;
        return;
      }
      if (one_) many_.push_back(std::exchange(one_, nullptr));
      many_.push_back(r);
    }
    std::vector<Record*> take() {
      std::vector<Record*> out = one_ ? std::vector<Record*>{one_} : std::move(many_);
      one_ = nullptr;
      many_.clear();
      return out;
    }

   private:
    Record* one_ = nullptr;      // the only one
    std::vector<Record*> many_;  // or all of them
  };
  // Each object's records, by its handle's slot (the generation tells a reused
  // slot apart): the pose sync finds every mover's records without hashing.
  struct ObjectRecords {
    uint32_t generation = 0;
    RecordList records;
  };
  std::vector<ObjectRecords> by_object;
  std::vector<Handle> dirty;                     // objects to rebuild, in the order they changed
  std::unordered_set<uint64_t> dirty_keys;
  std::vector<Pair> trigger_pairs, collision_pairs;
  std::vector<PairKey> trigger_keys;  // of trigger_pairs, sorted
  uint64_t next_seq = 1;
  uint64_t next_pose_stamp = 1;
  uint64_t triggers_ran_at = 0;  // next_pose_stamp after the last trigger pass
  bool records_removed = true;   // since then: a trigger's Seen::record may be gone

  // --- records ---------------------------------------------------------------

  // The records of the object behind `h`; null when it has none.
  RecordList* records_of(Handle h) {
    if (h.index >= by_object.size()) return nullptr;
    ObjectRecords& e = by_object[h.index];
    return e.generation == h.generation && !e.records.empty() ? &e.records : nullptr;
  }

  // The records of these objects, found by their slots: a kill or a coin
  // taken in a crowd of thousands does not visit every record.
  void remove_records(const std::unordered_set<uint64_t>& objects) {
    std::vector<Record*> gone;
    for (uint64_t k : objects)
      if (RecordList* list = records_of(Handle::from_key(k))) {
        std::vector<Record*> taken = list->take();
        gone.insert(gone.end(), taken.begin(), taken.end());
      }
    drop(std::move(gone));
  }

  void drop(std::vector<Record*> gone) {
    if (gone.empty()) return;
    // Bullet forgets them in creation order, as it always has: its pair cache
    // fills a removed pair's place with its last one.
    std::sort(gone.begin(), gone.end(), [](auto* a, auto* b) { return a->seq < b->seq; });
    for (Record* r : gone) {
      r->gone = true;
      if (r->kind == Kind::Body) std::erase(dynamics.bodies, r->body.get());
      dynamics.remove(r->body.get());
    }
    for (auto* list : {&body_records, &trigger_records, &restamped})
      std::erase_if(*list, [](Record* r) { return r->gone; });
    for (Record* r : gone) {
      size_t at = r->index;
      records[at] = std::move(records.back());
      records[at]->index = at;
      records.pop_back();
    }
    records_removed = true;
  }

  static std::unique_ptr<btCollisionShape> primitive(const ShapePart& p) {
    switch (p.kind) {
      case ShapePart::Kind::Box: return std::make_unique<btBoxShape>(bt(p.half_extents));
      case ShapePart::Kind::Sphere: return std::make_unique<btSphereShape>(p.radius);
      case ShapePart::Kind::Capsule: return std::make_unique<btCapsuleShape>(p.radius, 2.0f * p.half_segment);
    }
    return nullptr;
  }

  // The record's Bullet shape: the primitive itself when it sits at the
  // object's origin, else a compound that places each part.
  static btCollisionShape* make_shape(Record& r) {
    if (r.parts.size() == 1 && r.parts[0].center == vec3(0.0f) && is_identity(r.parts[0].rotation)) {
      r.shapes.push_back(primitive(r.parts[0]));
      return r.shapes.back().get();
    }
    auto compound = std::make_unique<btCompoundShape>();
    for (const auto& part : r.parts) {
      r.shapes.push_back(primitive(part));
      compound->addChildShape(bt(part.center, part.rotation), r.shapes.back().get());
    }
    r.shapes.push_back(std::move(compound));
    return r.shapes.back().get();
  }

  Record& add_record(Kind kind, GameObject& o, Handle owner, std::vector<ShapePart> parts) {
    auto r = std::make_unique<Record>();
    r->kind = kind;
    r->seq = next_seq++;
    r->object = ObjectRef(&o);
    r->owner = owner;
    r->parts = std::move(parts);
    r->position = o.position();
    r->rotation = o.rotation();
    r->scale = world_scale(o);
    Handle h = o.handle();
    if (h.index >= by_object.size()) by_object.resize(h.index + 1);
    ObjectRecords& entry = by_object[h.index];
    if (entry.generation != h.generation) {
      drop(entry.records.take());  // of an object that went without notice
      entry.generation = h.generation;
    }
    entry.records.add(r.get());
    if (kind == Kind::Body) body_records.push_back(r.get());
    if (kind == Kind::Trigger) trigger_records.push_back(r.get());
    r->index = records.size();
    records.push_back(std::move(r));
    return *records.back();
  }

  // Bullet's pose of `r` changed: the next trigger pass looks at it again.
  void stamp(Record& r) {
    r.pose_stamp = next_pose_stamp++;
    if (r.kind == Kind::Body || r.kind == Kind::Trigger || r.restamped)
      return;  // bodies are always looked at
    r.restamped = true;
    restamped.push_back(&r);
  }

  void add_to_bullet(Record& r, btCollisionObject* co, int group, int mask, int flags) {
    r.body.reset(co);
    co->setUserPointer(&r);
    co->setUserIndex(static_cast<int>(r.filter.layer_bit));
    co->setUserIndex2(static_cast<int>(r.filter.mask));
    co->setCollisionFlags(co->getCollisionFlags() | flags);
    co->setWorldTransform(r.transform());
    stamp(r);
    dynamics.add(co, group, mask);
    r.proxy = co->getBroadphaseHandle();
  }

  void add_simple(Kind kind, GameObject& o, Handle owner, ShapePart part, CollisionFilter filter, int group,
                  int mask, int flags) {
    Record& r = add_record(kind, o, owner, {part});
    r.filter = filter;
    auto* co = new btCollisionObject();
    co->setCollisionShape(make_shape(r));
    add_to_bullet(r, co, group, mask, flags);
  }

  void add_body(GameObject& o, RigidBody& rb, const std::vector<Collider*>& solids, World& world, vec3 gravity) {
    std::vector<ShapePart> parts;
    vec3 scale = world_scale(o);
    for (Collider* c : solids) parts.push_back(c->local_shape(scale));
    Record& r = add_record(Kind::Body, o, rb.handle(), std::move(parts));
    if (!solids.empty()) r.filter = filter_of(world, *solids.front(), solids.front()->layer, solids.front()->collision_mask);
    btCollisionShape* shape = nullptr;
    if (r.parts.empty()) {
      r.shapes.push_back(std::make_unique<btCompoundShape>());  // falls, touches nothing
      shape = r.shapes.back().get();
    } else {
      shape = make_shape(r);
    }
    float mass = rb.mass;
    if (!(mass > 0.0f)) {
      world.log().once("rigidbody-mass:" + o.path(),
                       "RigidBody on " + o.path() + ": mass must be above 0; using 1");
      mass = 1.0f;
    }
    btVector3 inertia(0, 0, 0);
    if (!r.parts.empty()) shape->calculateLocalInertia(mass, inertia);
    auto* body = new btRigidBody(btRigidBody::btRigidBodyConstructionInfo(mass, nullptr, shape, inertia));
    body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    add_to_bullet(r, body, kBody, kSolid | kBody | kController | kQuery, 0);
    dynamics.bodies.push_back(body);
    body->setLinearVelocity(bt(rb.velocity));
    body->setAngularVelocity(bt(rb.angular_velocity));
    r.velocity = rb.velocity;
    apply_settings(r, rb, gravity);
  }

  // Fields game code may change between steps.
  static void apply_settings(Record& r, RigidBody& rb, vec3 gravity) {
    auto* body = btRigidBody::upcast(r.body.get());
    body->setGravity(rb.use_gravity ? bt(gravity) : btVector3(0, 0, 0));
    body->setAngularFactor(rb.freeze_rotation || r.parts.empty() ? 0.0f : 1.0f);
    body->setDamping(std::clamp(rb.drag * Time::kFixedStep, 0.0f, 1.0f),
                     std::clamp(rb.angular_drag * Time::kFixedStep, 0.0f, 1.0f));
  }

  // A component's layers; a layer outside 0..31 is logged and taken as 0.
  static CollisionFilter filter_of(World& world, const Component& c, int32_t layer, int32_t mask) {
    if (!CollisionFilter::valid_layer(layer))
      world.log().once("physics-layer:" + c.object().path() + ":" + c.type_info().name,
                       c.type_info().name + " on " + c.object().path() + ": layer " + std::to_string(layer) +
                           " is not between 0 and 31; using 0");
    return CollisionFilter::of(layer, mask);
  }

  void mark(Handle h) {
    if (dirty_keys.insert(h.key()).second) dirty.push_back(h);
  }

  // Rebuilds everything `object` contributes from its live components (its
  // old records are already gone).
  void rebuild(Handle handle, World& world, vec3 gravity) {
    auto* o = static_cast<GameObject*>(object_slots().get(handle));
    if (!o || !o->active_in_hierarchy()) return;
    RigidBody* rb = nullptr;
    CharacterController* cc = nullptr;
    std::vector<Collider*> solids, triggers;
    for (size_t i = 0; i < o->component_count(); ++i) {
      Component* c = o->component(i);
      if (!alive(c)) continue;
      if (auto* col = dynamic_cast<Collider*>(c)) (col->is_trigger ? triggers : solids).push_back(col);
      else if (auto* b = dynamic_cast<RigidBody*>(c); b && !rb) rb = b;
      else if (auto* k = dynamic_cast<CharacterController*>(c); k && !cc) cc = k;
    }
    vec3 scale = world_scale(*o);
    if (rb && !rb->is_kinematic) {
      add_body(*o, *rb, solids, world, gravity);
    } else {
      int flags = rb ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
      for (Collider* c : solids)
        add_simple(Kind::Solid, *o, c->handle(), c->local_shape(scale),
                   filter_of(world, *c, c->layer, c->collision_mask), kSolid, kBody | kQuery, flags);
    }
    for (Collider* c : triggers)
      add_simple(Kind::Trigger, *o, c->handle(), c->local_shape(scale),
                 filter_of(world, *c, c->layer, c->collision_mask), kTrigger, kQuery,
                 btCollisionObject::CF_NO_CONTACT_RESPONSE | btCollisionObject::CF_STATIC_OBJECT);
    if (cc) {
      ShapePart capsule;
      capsule.kind = ShapePart::Kind::Capsule;
      capsule.radius = std::max(cc->radius, 1e-3f);
      capsule.half_segment = std::max(cc->height * 0.5f - capsule.radius, 0.0f);
      add_simple(Kind::Controller, *o, cc->handle(), capsule,
                 filter_of(world, *cc, cc->layer, cc->collision_mask), kController, kBody | kQuery,
                 btCollisionObject::CF_KINEMATIC_OBJECT);
      Record& r = *records.back();
      r.offset = cc->center;
      const auto& shape = static_cast<const btCapsuleShape&>(*r.body->getCollisionShape());
      r.extent = btVector3(shape.getRadius(), shape.getRadius() + shape.getHalfHeight(),
                           shape.getRadius());
      r.body->setActivationState(DISABLE_DEACTIVATION);
      r.body->setWorldTransform(r.transform());
      dynamics.updateSingleAabb(r.body.get());  // the broadphase saw it before the offset
    }
  }

  // --- pose sync -------------------------------------------------------------

  // Copies the object's pose into Bullet if game code moved it. Returns false
  // when the object's scale changed and its shapes must be rebuilt.
  bool pose_in(Record& r, const GameObject& o) {
    if (world_scale(o) != r.scale) return false;
    vec3 p = o.position();
    quat q = o.rotation();
    if (p == r.position && q == r.rotation) return true;
    bool turned_only = p == r.position;
    r.position = p;
    r.rotation = q;
    // A turning controller stays as Bullet holds it (upright, the same box):
    // a creature facing the cat as it strikes changes nothing there.
    if (turned_only && r.kind == Kind::Controller) return true;
    btTransform t = r.transform();
    r.body->setWorldTransform(t);
    if (turned_only && r.turn_invariant()) {
      if (r.kind != Kind::Body) return true;  // a spinning coin keeps its box
    } else {
      stamp(r);
    }
    if (auto* rigid = btRigidBody::upcast(r.body.get()); rigid && r.kind == Kind::Body) {
      rigid->setInterpolationWorldTransform(t);
      rigid->activate(true);
    } else {
      refile(r, t);
    }
    return true;
  }

  // Bullet's own update of an object's bounds in the broadphase. A
  // controller's are its upright capsule's box, widened by the contact
  // threshold, worked out in the same steps from what its record keeps: a
  // crowd's sync then reads neither its Bullet object nor its shape.
  void refile(Record& r, const btTransform& t) {
    if (r.kind != Kind::Controller) return dynamics.updateSingleAabb(r.body.get());
    btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold,
                        gContactBreakingThreshold);
    btVector3 lo = t.getOrigin() - r.extent, hi = t.getOrigin() + r.extent;
    lo -= threshold;
    hi += threshold;
    // Most moves stay inside the leaf's padded box: then neither the proxy
    // nor its leaf is read.
    if (r.leaf_box_known && r.leaf_box.Contain(btDbvtVolume::FromMM(lo, hi)))
      return Broadphase::set_aabb_in_leaf(r.proxy, lo, hi);
    r.leaf_box_known = false;
    // Bullet's own answer to a box too large to file
    if (!((hi - lo).length2() < btScalar(1e12))) return dynamics.updateSingleAabb(r.body.get());
    broadphase.setAabb(r.proxy, lo, hi, &dispatcher);
    if (const btDbvtVolume* leaf = broadphase.own_leaf_box(r.proxy)) {
      r.leaf_box = *leaf;
      r.leaf_box_known = true;
    }
  }

  // --- callbacks -------------------------------------------------------------

  enum class Event { Enter, Stay, Exit, Collision };

  // The contact hook an event calls, as the bit objects keep.
  static uint8_t hook_of(Event e) {
    using H = TypeInfo::Hooks;
    static constexpr uint8_t kHook[] = {H::kTriggerEnter, H::kTriggerStay, H::kTriggerExit, H::kCollisionEnter};
    return kHook[static_cast<int>(e)];
  }

  static void send(GameObject& self, GameObject& other, Event e) {
    uint8_t hook = hook_of(e);
    if (!(self.contact_hooks() & hook)) return;
    // Handles taken first, as a call may add or remove components; on the
    // stack for a usual object, as zones send every step.
    size_t n = 0, count = self.component_count();
    Handle few[16];
    std::vector<Handle> many(count > 16 ? count : 0);
    Handle* comps = count > 16 ? many.data() : few;
    for (size_t i = 0; i < count; ++i)
      if (Component* c = self.component(i); c->type_info().hooks.contacts & hook) comps[n++] = c->handle();
    ObjectRef other_ref(&other);
    for (Handle h : std::span(comps, n)) {
      auto* c = static_cast<Component*>(component_slots().get(h));
      if (!c || !c->is_active_and_enabled() || !other_ref) continue;
      switch (e) {
        case Event::Enter: c->on_trigger_enter(other); break;
        case Event::Stay: c->on_trigger_stay(other); break;
        case Event::Exit: c->on_trigger_exit(other); break;
        case Event::Collision: c->on_collision_enter(other); break;
      }
    }
  }

  // Both sides get the call while both are still there.
  static void deliver(const Pair& p, Event e) {
    GameObject* a = p.oa.get();
    GameObject* b = p.ob.get();
    if (!a || !b) return;
    // A creature standing in a coin makes a stay pair every step, and mostly
    // neither side takes the call: then neither side's components are read.
    if (!((a->contact_hooks() | b->contact_hooks()) & hook_of(e))) return;
    if (!alive(p.a) || !alive(p.b)) return;
    send(*a, *b, e);
    if (!alive(p.a) || !alive(p.b) || !p.oa || !p.ob) return;
    send(*b, *a, e);
  }
};

// ---------------------------------------------------------------------------
// Life

PhysicsWorld::PhysicsWorld(World& world) : world_(world), impl_(std::make_unique<Impl>()) {
  impl_->dynamics.dbvt = &impl_->broadphase;
  // A leaf is padded half a unit all round and stretched ahead of its motion,
  // so a creature walking a few centimetres a frame re-files it every hundred
  // frames or so, not every few: each re-filing meets every leaf near it.
  gDbvtMargin = 0.5f;
  impl_->broadphase.m_prediction = 1.0f;
  impl_->dynamics.setGravity(bt(gravity_));
  impl_->dynamics.getPairCache()->setOverlapFilterCallback(&impl_->layer_pairs);
}

PhysicsWorld::~PhysicsWorld() {
  world_.remove_service(this);
  impl_->dynamics.bodies.clear();
  for (auto& r : impl_->records) impl_->dynamics.remove(r->body.get());
  impl_->records.clear();
}

PhysicsWorld& PhysicsWorld::of(World& world) {
  if (auto* p = world.find_service<PhysicsWorld>()) return *p;
  auto& p = world.emplace_service<PhysicsWorld>(world);
  world.add_service(&p);
  return p;
}

void PhysicsWorld::set_gravity(vec3 gravity) {
  gravity_ = gravity;
  impl_->dynamics.setGravity(bt(gravity));
}

size_t PhysicsWorld::body_count() const { return impl_->records.size(); }

void PhysicsWorld::invalidate(GameObject& object) { impl_->mark(object.handle()); }

void PhysicsWorld::sync() {
  Impl& m = *impl_;
  // A scale change, or an object gone without notice, rebuilds in a second pass.
  for (int pass = 0; pass < 2; ++pass) {
    std::vector<Handle> dirty;
    dirty.swap(m.dirty);
    std::unordered_set<uint64_t> keys;
    keys.swap(m.dirty_keys);
    if (!keys.empty()) m.remove_records(keys);
    for (Handle h : dirty) {
      m.rebuild(h, world_, gravity_);
      if (auto* o = static_cast<GameObject*>(object_slots().get(h)))
        world_.watch_transform(*o, m.records_of(h) != nullptr);
    }
    // Only what moved, in the order the records were made, as a full pass would.
    std::vector<std::pair<uint64_t, Impl::Record*>> moved;  // by seq, read once each
    for (Handle h : world_.take_moved())
      if (Impl::RecordList* list = m.records_of(h))
        for (Impl::Record* r : list->items()) moved.push_back({r->seq, r});
    // Creatures move in the order they were made, so this is mostly sorted already.
    if (!std::is_sorted(moved.begin(), moved.end())) std::sort(moved.begin(), moved.end());
    for (auto [seq, r] : moved) {
      GameObject* o = r->object.get();
      if (!o || !m.pose_in(*r, *o)) m.mark(r->object.handle());
    }
    if (m.dirty.empty()) break;
  }
}

void PhysicsWorld::sync_object(GameObject& object) {
  Impl::RecordList* list = impl_->records_of(object.handle());
  if (!list) return;
  for (Impl::Record* r : list->items()) impl_->pose_in(*r, object);
}

// ---------------------------------------------------------------------------
// The step

void PhysicsWorld::fixed_step(float dt) {
  Impl& m = *impl_;
  sync();
  for (Impl::Record* r : m.body_records) {
    auto* rb = static_cast<RigidBody*>(component_slots().get(r->owner));
    auto* body = btRigidBody::upcast(r->body.get());
    if (!rb || !body) continue;
    Impl::apply_settings(*r, *rb, gravity_);
    if (rb->velocity != r->velocity) body->setLinearVelocity(bt(rb->velocity));  // set by game code
    if (rb->pending_impulse_ != vec3(0.0f)) {
      body->activate(true);
      body->applyCentralImpulse(bt(rb->pending_impulse_));
      rb->pending_impulse_ = vec3(0.0f);
    }
  }
  m.dynamics.stepSimulation(dt, 0);
  for (Impl::Record* r : m.body_records) {
    auto* rb = static_cast<RigidBody*>(component_slots().get(r->owner));
    auto* body = btRigidBody::upcast(r->body.get());
    GameObject* o = r->object.get();
    if (!rb || !body || !o) continue;
    const btTransform& t = body->getWorldTransform();
    o->set_position(to_vec(t.getOrigin()));
    o->set_rotation(to_quat(t.getRotation()));
    if (o->position() != r->position || o->rotation() != r->rotation) m.stamp(*r);
    r->position = o->position();  // as the object reads it back, so sync sees no teleport
    r->rotation = o->rotation();
    rb->velocity = r->velocity = to_vec(body->getLinearVelocity());
    rb->angular_velocity = to_vec(body->getAngularVelocity());
  }
  run_collisions();
  run_triggers();
}

void PhysicsWorld::run_collisions() {
  Impl& m = *impl_;
  std::vector<std::pair<uint64_t, Impl::Pair>> now;
  int n = m.dispatcher.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* pm = m.dispatcher.getManifoldByIndexInternal(i);
    bool touching = false;
    for (int k = 0; k < pm->getNumContacts() && !touching; ++k) touching = pm->getContactPoint(k).getDistance() <= 0.0f;
    if (!touching) continue;
    Impl::Record* a = Impl::record_of(pm->getBody0());
    Impl::Record* b = Impl::record_of(pm->getBody1());
    if (!a || !b) continue;
    if (b->seq < a->seq) std::swap(a, b);
    now.push_back({a->seq * 1000003u + b->seq, {a->owner, b->owner, a->object, b->object}});
  }
  std::sort(now.begin(), now.end(), [](auto& x, auto& y) { return x.first < y.first; });
  std::vector<Impl::Pair> pairs;
  for (auto& [key, p] : now)
    if (std::find(pairs.begin(), pairs.end(), p) == pairs.end()) pairs.push_back(p);
  std::vector<Impl::Pair> before;
  before.swap(m.collision_pairs);
  m.collision_pairs = pairs;
  for (auto& p : pairs)
    if (std::find(before.begin(), before.end(), p) == before.end()) Impl::deliver(p, Impl::Event::Collision);
}

void PhysicsWorld::run_triggers() {
  Impl& m = *impl_;
  struct Overlaps : btCollisionWorld::ContactResultCallback {
    const GameObject* self_object = nullptr;
    CollisionFilter filter;
    btVector3 lo, hi;  // the zone's bounds
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      if (!ContactResultCallback::needsCollision(proxy) || !filter.collides(Impl::held_filter(proxy))) return false;
      if (Impl::apart(proxy, lo, hi)) return false;
      Impl::Record* r = Impl::record_of(proxy);
      return r && r->object.get() != self_object;
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
      if (cp.getDistance() <= 0.0f) touching = true;
      return 0;
    }
    bool touching = false;
  };
  // What contactTest would visit: everything whose box meets the trigger's.
  struct Near : btBroadphaseAabbCallback {
    const btCollisionObject* self = nullptr;
    Overlaps* test = nullptr;
    std::vector<btCollisionObject*> found;
    bool process(const btBroadphaseProxy* proxy) override {
      auto* co = static_cast<btCollisionObject*>(proxy->m_clientObject);
      if (co != self && test->needsCollision(co->getBroadphaseHandle())) found.push_back(co);
      return true;
    }
  };
  // What may have come into or left a zone's box since the last pass: moved
  // or new records, and bodies (Bullet updates their boxes a step late).
  auto changed = [&](const Impl::Record* r) {
    return r->kind == Impl::Kind::Body || r->pose_stamp >= m.triggers_ran_at;
  };
  // In no particular order: what a zone finds is sorted before it is sent.
  // Their tree leaves are read once here, not once for every zone, and not at
  // all for a controller that keeps its leaf's box.
  struct Moved {
    btDbvtVolume leaf;
    Impl::Record* record;
  };
  std::vector<Moved> moved;
  for (const auto* list : {&m.body_records, &m.restamped})
    for (Impl::Record* r : *list)
      if (auto* proxy = static_cast<btDbvtProxy*>(r->proxy); proxy && proxy->leaf)
        moved.push_back({r->leaf_box_known ? r->leaf_box : proxy->leaf->volume, r});
  // Testing what moved costs its count for each zone; the tree query costs
  // what lies near the zone, which grows with the crowd. Past a few dozen
  // movers, or one in sixteen records, the tree is the cheaper way.
  bool few_moved = moved.size() <= std::max<size_t>(48, m.records.size() / 16);
  std::vector<Impl::Pair> now;
  std::vector<Impl::Record::Seen> seen;
  std::vector<Impl::Record*> found;
  for (Impl::Record* t : m.trigger_records) {
    found.clear();
    Overlaps cb;
    cb.m_collisionFilterGroup = kQuery;
    cb.m_collisionFilterMask = kQueryMask;
    cb.self_object = t->object.get();
    cb.filter = t->filter;
    Near near;
    near.self = t->body.get();
    near.test = &cb;
    btVector3 lo, hi;
    t->body->getCollisionShape()->getAabb(t->body->getWorldTransform(), lo, hi);
    cb.lo = lo;
    cb.hi = hi;
    // Most zones and most of what they overlap stand still: only a pair where
    // either side moved is tested again.
    bool still = t->seen_at_stamp == t->pose_stamp;
    bool unchanged = false;
    if (still && !m.records_removed && few_moved) {
      // The broadphase's answer, from last pass's and the boxes that changed
      // (the same test of its tree leaves that aabbTest makes).
      size_t kept = 0;
      for (const auto& s : t->seen)
        if (!changed(s.record)) {
          near.found.push_back(s.record->body.get());
          ++kept;
        }
      btDbvtVolume box = btDbvtVolume::FromMM(lo, hi);
      for (const Moved& mv : moved)
        if (Intersect(mv.leaf, box) && cb.needsCollision(mv.record->proxy))
          near.found.push_back(mv.record->body.get());
      // Nothing came, left or moved: last pass's answers stand, already by creation number.
      unchanged = kept == t->seen.size() && near.found.size() == kept;
    } else {
      Broadphase::QueryLayers layers(m.broadphase, t->filter.mask);
      m.broadphase.aabbTest(lo, hi, near);
    }
    if (unchanged) {
      for (const auto& s : t->seen)
        if (s.touching) found.push_back(s.record);
    } else {
      seen.clear();
      for (btCollisionObject* co : near.found) {
        Impl::Record* o = Impl::record_of(co);
        auto old = std::lower_bound(t->seen.begin(), t->seen.end(), o->seq,
                                    [](const Impl::Record::Seen& s, uint64_t seq) { return s.seq < seq; });
        bool touching = false;
        if (still && old != t->seen.end() && old->seq == o->seq && old->pose_stamp == o->pose_stamp) {
          touching = old->touching;
        } else {
          cb.touching = false;
          m.dynamics.contactPairTest(t->body.get(), co, cb);
          touching = cb.touching;
        }
        if (touching) found.push_back(o);
        seen.push_back({o, o->seq, o->pose_stamp, touching});
      }
      // By creation number, so that the next pass finds each at once in a crowded zone.
      std::sort(seen.begin(), seen.end(), [](const auto& x, const auto& y) { return x.seq < y.seq; });
      t->seen.swap(seen);
      std::sort(found.begin(), found.end(), [](auto* x, auto* y) { return x->seq < y->seq; });
    }
    t->seen_at_stamp = t->pose_stamp;
    for (Impl::Record* o : found) now.push_back({t->owner, o->owner, t->object, o->object});
  }
  // A pair counts once, as the first zone to find it made it.
  std::vector<Impl::PairKey> now_keys = Impl::sorted_keys(now);
  if (std::adjacent_find(now_keys.begin(), now_keys.end()) != now_keys.end()) {
    std::vector<Impl::PairKey> made;
    std::erase_if(now, [&](const Impl::Pair& p) {
      auto k = Impl::pair_key(p);
      auto at = std::lower_bound(made.begin(), made.end(), k);
      if (at != made.end() && *at == k) return true;
      made.insert(at, k);
      return false;
    });
    now_keys.erase(std::unique(now_keys.begin(), now_keys.end()), now_keys.end());
  }
  m.triggers_ran_at = m.next_pose_stamp;
  m.records_removed = false;
  for (Impl::Record* r : m.restamped) r->restamped = false;
  m.restamped.clear();
  std::vector<Impl::Pair> before;
  before.swap(m.trigger_pairs);
  m.trigger_pairs = now;
  std::vector<Impl::PairKey> before_keys;
  before_keys.swap(m.trigger_keys);
  m.trigger_keys = now_keys;
  // Exits first, so that leaving one zone and entering the next in one step
  // ends with the new zone's calls.
  for (auto& p : before)
    if (!std::binary_search(now_keys.begin(), now_keys.end(), Impl::pair_key(p))) Impl::deliver(p, Impl::Event::Exit);
  for (auto& p : now) {
    bool stayed = std::binary_search(before_keys.begin(), before_keys.end(), Impl::pair_key(p));
    Impl::deliver(p, stayed ? Impl::Event::Stay : Impl::Event::Enter);
  }
}

// ---------------------------------------------------------------------------
// Queries

bool PhysicsWorld::raycast(vec3 origin, vec3 direction, float max_distance, RaycastHit& out) {
  float len = glm::length(direction);
  if (!(max_distance > 0.0f) || !(len > 1e-6f)) return false;
  return linecast(origin, origin + direction / len * max_distance, out);
}

bool PhysicsWorld::linecast(vec3 from, vec3 to, RaycastHit& out) {
  sync();
  float length = glm::length(to - from);
  if (!(length > 1e-6f)) return false;
  struct Ray : btCollisionWorld::ClosestRayResultCallback {
    using ClosestRayResultCallback::ClosestRayResultCallback;
    vec3 start{0.0f};
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      if (!ClosestRayResultCallback::needsCollision(proxy)) return false;
      Impl::Record* r = Impl::record_of(static_cast<btCollisionObject*>(proxy->m_clientObject));
      return r && !r->reaches(start, 0.0f);
    }
  };
  Ray cb(bt(from), bt(to));
  cb.start = from;
  cb.m_collisionFilterGroup = kQuery;
  cb.m_collisionFilterMask = kQueryMask;
  impl_->dynamics.rayTest(bt(from), bt(to), cb);
  if (!cb.hasHit()) return false;
  return Impl::fill_hit(cb.m_collisionObject, cb.m_hitPointWorld, cb.m_hitNormalWorld,
                  cb.m_closestHitFraction * length, out);
}

bool PhysicsWorld::sphere_cast(vec3 origin, float radius, vec3 direction, float max_distance, RaycastHit& out) {
  float len = glm::length(direction);
  if (!(max_distance > 0.0f) || !(len > 1e-6f)) return false;
  if (!(radius > 0.0f)) return raycast(origin, direction, max_distance, out);
  sync();
  vec3 to = origin + direction / len * max_distance;
  struct Sweep : btCollisionWorld::ClosestConvexResultCallback {
    using ClosestConvexResultCallback::ClosestConvexResultCallback;
    vec3 start{0.0f};
    float reach = 0.0f;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      if (!ClosestConvexResultCallback::needsCollision(proxy)) return false;
      Impl::Record* r = Impl::record_of(static_cast<btCollisionObject*>(proxy->m_clientObject));
      return r && !r->reaches(start, reach);
    }
  };
  Sweep cb(bt(origin), bt(to));
  cb.start = origin;
  cb.reach = radius;
  cb.m_collisionFilterGroup = kQuery;
  cb.m_collisionFilterMask = kQueryMask;
  btSphereShape sphere(radius);
  impl_->sweep_upright(sphere, origin, to, cb);
  if (!cb.hasHit()) return false;
  return Impl::fill_hit(cb.m_hitCollisionObject, cb.m_hitPointWorld, cb.m_hitNormalWorld,
                  cb.m_closestHitFraction * max_distance, out);
}

// ---------------------------------------------------------------------------
// Controller support

bool PhysicsWorld::sweep_capsule(float radius, float half_segment, vec3 from, vec3 to, const GameObject* ignore,
                                 const CollisionFilter& filter, SweepHit& out, float min_normal_y) {
  vec3 motion = to - from;
  float length = glm::length(motion);
  if (!(length > 1e-7f)) return false;
  struct Sweep : btCollisionWorld::ClosestConvexResultCallback {
    using ClosestConvexResultCallback::ClosestConvexResultCallback;
    const GameObject* ignore = nullptr;
    CollisionFilter filter;
    vec3 dir{0.0f};
    float min_normal_y = -1.0f;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      if (!ClosestConvexResultCallback::needsCollision(proxy) || !filter.collides(Impl::held_filter(proxy)))
        return false;
      Impl::Record* r = Impl::record_of(proxy);
      return r && !same_or_below(r->object.get(), ignore);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& hit, bool normal_in_world) override {
      btVector3 n = normal_in_world ? hit.m_hitNormalLocal
                                    : hit.m_hitCollisionObject->getWorldTransform().getBasis() * hit.m_hitNormalLocal;
      if (glm::dot(to_vec(n), dir) > -1e-3f) return 1;  // moving away from it, or along it
      if (n.y() < min_normal_y) return 1;
      return ClosestConvexResultCallback::addSingleResult(hit, normal_in_world);
    }
  };
  Sweep cb(bt(from), bt(to));
  cb.ignore = ignore;
  cb.filter = filter;
  cb.dir = motion / length;
  cb.min_normal_y = min_normal_y;
  cb.m_collisionFilterGroup = kQuery;
  cb.m_collisionFilterMask = kQueryMask;
  btCapsuleShape capsule(radius, 2.0f * half_segment);
  Broadphase::QueryLayers layers(impl_->broadphase, filter.mask);
  impl_->sweep_upright(capsule, from, to, cb);
  if (!cb.hasHit()) return false;
  out.normal = glm::normalize(to_vec(cb.m_hitNormalWorld));
  out.distance = cb.m_closestHitFraction * length;
  return true;
}

bool PhysicsWorld::sweep_capsule(float radius, float half_segment, vec3 from, vec3 to, const GameObject* ignore,
                                 const CollisionFilter& filter, SweepHit& out, float min_normal_y, SweepMemo& memo) {
  // What the sweep's path passes near, as convexSweepTest would visit it.
  btCapsuleShape capsule(radius, 2.0f * half_segment);
  btVector3 local_lo, local_hi, lo0, hi0;
  capsule.getAabb(btTransform::getIdentity(), local_lo, local_hi);
  Impl::swept_bounds(bt(from), bt(to), local_lo, local_hi, lo0, hi0);
  std::vector<uint64_t> around;
  records_near(to_vec(lo0), to_vec(hi0), ignore, filter, around);
  if (memo.same(radius, half_segment, filter, around) && memo.from == from && memo.to == to &&
      memo.min_normal_y == min_normal_y) {
    out = memo.hit;
    return true;
  }
  memo.valid = false;
  if (!sweep_capsule(radius, half_segment, from, to, ignore, filter, out, min_normal_y)) return false;
  memo.keep(radius, half_segment, filter, std::move(around));
  memo.min_normal_y = min_normal_y;
  memo.from = from;
  memo.to = to;
  memo.hit = out;
  return true;
}

void PhysicsWorld::records_near(vec3 lo, vec3 hi, const GameObject* ignore, const CollisionFilter& filter,
                                std::vector<uint64_t>& out) {
  struct Near : btBroadphaseAabbCallback {
    const GameObject* ignore = nullptr;
    CollisionFilter filter;
    std::vector<Impl::Record*> found;
    bool process(const btBroadphaseProxy* proxy) override {
      // The queries' own filter: group and mask, layers, and not the caller.
      if (!(proxy->m_collisionFilterGroup & kQueryMask) || !(kQuery & proxy->m_collisionFilterMask)) return true;
      if (!filter.collides(Impl::held_filter(proxy))) return true;
      Impl::Record* r = Impl::record_of(proxy);
      if (r && !same_or_below(r->object.get(), ignore)) found.push_back(r);
      return true;
    }
  };
  Near near;
  near.ignore = ignore;
  near.filter = filter;
  Broadphase::QueryLayers layers(impl_->broadphase, filter.mask);
  impl_->broadphase.aabbTest(bt(lo), bt(hi), near);
  std::sort(near.found.begin(), near.found.end(), [](auto* a, auto* b) { return a->seq < b->seq; });
  for (Impl::Record* r : near.found) {
    out.push_back(r->seq);
    out.push_back(r->pose_stamp);
  }
}

vec3 PhysicsWorld::resolve_overlaps(float radius, float half_segment, vec3 center, const GameObject* ignore,
                                    const CollisionFilter& filter, OverlapMemo* memo) {
  struct Deepest : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* self = nullptr;
    const GameObject* ignore = nullptr;
    CollisionFilter filter;
    float depth = 0.0f;
    vec3 push{0.0f};
    btVector3 lo, hi;  // the capsule's bounds
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      if (!ContactResultCallback::needsCollision(proxy) || !filter.collides(Impl::held_filter(proxy))) return false;
      if (Impl::apart(proxy, lo, hi)) return false;
      Impl::Record* r = Impl::record_of(proxy);
      return r && !same_or_below(r->object.get(), ignore);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
      float d = cp.getDistance();
      if (d >= -depth || d >= 0.0f) return 0;
      depth = -d;
      // The normal points from B to A: out of the other one when we are A.
      vec3 n = to_vec(cp.m_normalWorldOnB);
      push = (w0->getCollisionObject() == self ? n : -n) * depth;
      return 0;
    }
  };
  btCapsuleShape capsule(radius, 2.0f * half_segment);
  btCollisionObject probe;
  probe.setCollisionShape(&capsule);
  // What contactTest would visit at `center`, and how each stands. Only an
  // answer of "no push" is kept: it is the same in any visiting order.
  std::vector<uint64_t> around;
  if (memo) {
    btVector3 lo, hi;
    capsule.getAabb(bt(center, quat(1, 0, 0, 0)), lo, hi);
    records_near(to_vec(lo), to_vec(hi), ignore, filter, around);
    if (memo->same(radius, half_segment, filter, around) && memo->center == center) return center;
    memo->valid = false;
  }
  vec3 start = center;
  Broadphase::QueryLayers layers(impl_->broadphase, filter.mask);
  for (int i = 0; i < 4; ++i) {
    probe.setWorldTransform(bt(center, quat(1, 0, 0, 0)));
    Deepest cb;
    cb.self = &probe;
    cb.ignore = ignore;
    cb.filter = filter;
    cb.m_collisionFilterGroup = kQuery;
    cb.m_collisionFilterMask = kQueryMask;
    capsule.getAabb(probe.getWorldTransform(), cb.lo, cb.hi);
    impl_->dynamics.contactTest(&probe, cb);
    if (cb.depth <= 1e-5f) break;
    center += cb.push;
  }
  if (memo && center == start) {
    memo->keep(radius, half_segment, filter, std::move(around));
    memo->center = start;
  }
  return center;
}

}  // namespace pq
