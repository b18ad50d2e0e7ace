/*
 * Files each proxy in the tree that fits it and finds the overlap pairs Bullet is told to leave
 * out. A proxy's stage records which tree holds it, and setAabb and destroyProxy go by that stage
 * to either our own handling or Bullet's. A rigid body lives in Bullet's trees and has a second
 * leaf in bodies_, which must follow the first whenever that one changes. Pairs are looked for
 * when a proxy is created and when its leaf is re-filed, and they land in the cache Bullet already
 * uses. Queries walk Bullet's trees and then the layer trees that query_mask_ lets through.
 */
#include "platform/physics/broadphase.h"

#include <bit>
#include <new>

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

namespace pq {

namespace {

// Process returns nothing, so the callback's own answer is dropped: it cannot end the walk, only
// ignore later leaves.
struct RayTester : btDbvt::ICollide {
  btBroadphaseRayCallback* callback = nullptr;
  void Process(const btDbvtNode* leaf) override { callback->process(static_cast<btBroadphaseProxy*>(leaf->data)); }
};

struct AabbTester : btDbvt::ICollide {
  btBroadphaseAabbCallback* callback = nullptr;
  void Process(const btDbvtNode* leaf) override { callback->process(static_cast<btBroadphaseProxy*>(leaf->data)); }
};

}  // namespace

Broadphase::~Broadphase() { bodies_.clear(); }

// The bit travels in a signed int. Layer 31 is stored as a negative number, and the cast back
// gives 0x80000000 again.
uint32_t Broadphase::layer_bit(const btBroadphaseProxy* proxy) {
  return static_cast<uint32_t>(static_cast<const btCollisionObject*>(proxy->m_clientObject)->getUserIndex());
}

uint32_t Broadphase::layer_mask(const btBroadphaseProxy* proxy) {
  return static_cast<uint32_t>(static_cast<const btCollisionObject*>(proxy->m_clientObject)->getUserIndex2());
}

// Layer 0, Bullet's trees, for anything but a single bit.
int Broadphase::layer_index(uint32_t bit) { return std::has_single_bit(bit) ? std::countr_zero(bit) : 0; }

// Bullet's own stages run from 0 to STAGECOUNT (2) and give null here. Zones are stage 3, and
// layer 5 is stage 4 + 5 = 9, which leads back to layers_[5].
btDbvt* Broadphase::own_tree(const btDbvtProxy* proxy) {
  if (proxy->stage == kZoneStage) return &zones_;
  return proxy->stage > kLayerStage ? &layers_[static_cast<size_t>(proxy->stage - kLayerStage)]
                                    : nullptr;
}

const btDbvtVolume* Broadphase::own_leaf_box(const btBroadphaseProxy* proxy) {
  auto* p = static_cast<const btDbvtProxy*>(proxy);
  return own_tree(p) ? &p->leaf->volume : nullptr;
}

// As Bullet makes its own, in a tree of ours.
btDbvtProxy* Broadphase::insert(btDbvt& tree, int stage, const btVector3& lo, const btVector3& hi,
                                void* user, int group, int mask) {
  // Allocated as Bullet does, because destroyProxy gives it back with btAlignedFree. The id comes
  // from Bullet's counter, so it differs from those of proxies in Bullet's trees, and the pair
  // cache tells proxies apart by id.
  auto* proxy =
      new (btAlignedAlloc(sizeof(btDbvtProxy), 16)) btDbvtProxy(lo, hi, user, group, mask);
  proxy->m_uniqueId = ++m_gid;
  proxy->stage = stage;
  proxy->leaf = tree.insert(btDbvtVolume::FromMM(lo, hi), proxy);
  return proxy;
}

btBroadphaseProxy* Broadphase::createProxy(const btVector3& lo, const btVector3& hi, int shape, void* user,
                                           int group, int mask, btDispatcher* dispatcher) {
  if (group & kTrigger) return insert(zones_, kZoneStage, lo, hi, user, group, mask);
  bool body = group & kBody;
  uint32_t bit = static_cast<uint32_t>(static_cast<const btCollisionObject*>(user)->getUserIndex());
  // A body stays in Bullet's trees whatever its layer. For the rest, layer 0 means either the real
  // layer 0 or a user index that is not a single bit.
  if (int layer = layer_index(bit); !body && layer > 0) {
    btDbvtProxy* proxy =
        insert(layers_[static_cast<size_t>(layer)], kLayerStage + layer, lo, hi, user, group, mask);
    used_layers_ |= bit;
    pair_with_bodies(proxy);
    return proxy;
  }
  // Deferring keeps Bullet from pairing a new solid or controller with every leaf around it;
  // pair_with_bodies does the narrower search instead. A body still meets Bullet's trees here.
  m_deferedcollide = !body;
  auto* proxy =
      static_cast<btDbvtProxy*>(btDbvtBroadphase::createProxy(lo, hi, shape, user, group, mask, dispatcher));
  m_deferedcollide = false;
  if (body) {
    body_leaves_[proxy] = bodies_.insert(proxy->leaf->volume, proxy);
    pair_with_layers(proxy);
  } else {
    pair_with_bodies(proxy);
  }
  if (group & kSolid) to_fixed(proxy);
  return proxy;
}

void Broadphase::destroyProxy(btBroadphaseProxy* absproxy, btDispatcher* dispatcher) {
  auto* proxy = static_cast<btDbvtProxy*>(absproxy);
  if (btDbvt* tree = own_tree(proxy)) {
    tree->remove(proxy->leaf);
    if (tree != &zones_) {  // a zone is in no pair
      // The cache holds pointers to the proxy, so its pairs must go before the memory is freed.
      m_paircache->removeOverlappingPairsContainingProxy(proxy, dispatcher);
      m_needcleanup = true;
    }
    btAlignedFree(proxy);
    return;
  }
  // The copy goes first, while the proxy that its leaf and map entry point to still exists.
  if (auto it = body_leaves_.find(proxy); it != body_leaves_.end()) {
    bodies_.remove(it->second);
    body_leaves_.erase(it);
  }
  btDbvtBroadphase::destroyProxy(proxy, dispatcher);
}

void Broadphase::setAabb(btBroadphaseProxy* absproxy, const btVector3& lo, const btVector3& hi,
                         btDispatcher* dispatcher) {
  auto* proxy = static_cast<btDbvtProxy*>(absproxy);
  if (btDbvt* tree = own_tree(proxy)) return set_own_aabb(proxy, *tree, lo, hi);
  // Bullet marks a cleanup exactly when it re-filed the leaf and looked, or
  // would have looked, for pairs.
  bool cleanup = m_needcleanup;
  m_needcleanup = false;
  bool body = is_body(proxy);
  m_deferedcollide = !body;
  btDbvtBroadphase::setAabb(proxy, lo, hi, dispatcher);
  m_deferedcollide = false;
  bool refiled = m_needcleanup;
  // A cleanup asked for before this call is put back, or pairs that no longer overlap could stay
  // in the cache.
  m_needcleanup = cleanup || refiled;
  if (body) {
    follow(proxy);
    if (refiled) pair_with_layers(proxy);
  } else if (refiled) {
    pair_with_bodies(proxy);
  }
}

// Bullet's own update of a leaf in its tree of what moves, in a tree of ours.
void Broadphase::set_own_aabb(btDbvtProxy* proxy, btDbvt& tree, const btVector3& lo,
                              const btVector3& hi) {
  btDbvtVolume volume = btDbvtVolume::FromMM(lo, hi);
  bool refiled = true;
  if (Intersect(proxy->leaf->volume, volume)) {
    btVector3 delta = lo - proxy->m_aabbMin;
    // Half the box's size, turned towards the motion, stretches the leaf ahead. With a prediction
    // of 1 and a margin of 0.5, a box 1 wide moving towards -x gets a leaf reaching 1.0 beyond its
    // low side and 0.5 beyond its high side.
    btVector3 velocity((proxy->m_aabbMax - proxy->m_aabbMin) / 2 * m_prediction);
    for (int i = 0; i < 3; ++i)
      if (delta[i] < 0) velocity[i] = -velocity[i];
    refiled = tree.update(proxy->leaf, volume, velocity, gDbvtMargin);
  } else {
    // A jump clear of the old leaf says nothing about where it goes next, so the new leaf is the
    // exact box, without padding.
    tree.update(proxy->leaf, volume);
  }
  // Stored only now, since the delta and the size above need the old bounds.
  proxy->m_aabbMin = lo;
  proxy->m_aabbMax = hi;
  // A leaf that stayed put has its pairs already, as they were found with the whole padded leaf.
  if (!refiled || &tree == &zones_) return;
  m_needcleanup = true;
  pair_with_bodies(proxy);
}

// A step may move a body's leaf from one tree to the other, with new bounds.
void Broadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
  btDbvtBroadphase::calculateOverlappingPairs(dispatcher);
  for (auto& [proxy, leaf] : body_leaves_) follow(static_cast<const btDbvtProxy*>(proxy));
  // As Bullet keeps its tree of what moves in shape: one leaf re-filed a step.
  each_layer(~0u, [](btDbvt& tree) { tree.optimizeIncremental(1); });
}

void Broadphase::rayTest(const btVector3& from, const btVector3& to, btBroadphaseRayCallback& callback,
                         const btVector3& lo, const btVector3& hi) {
  // The query mask prunes layer trees only. Bullet's trees are walked whatever it says, so the
  // callback must still filter by layer.
  btDbvtBroadphase::rayTest(from, to, callback, lo, hi);
  RayTester tester;
  tester.callback = &callback;
  // All layer walks share ray_stack_, so a callback must not start another ray test on this
  // broadphase.
  each_layer(query_mask_, [&](btDbvt& tree) {
    tree.rayTestInternal(tree.m_root, from, to, callback.m_rayDirectionInverse, callback.m_signs,
                         callback.m_lambda_max, lo, hi, ray_stack_, tester);
  });
}

void Broadphase::aabbTest(const btVector3& lo, const btVector3& hi, btBroadphaseAabbCallback& callback) {
  btDbvtBroadphase::aabbTest(lo, hi, callback);
  AabbTester tester;
  tester.callback = &callback;
  btDbvtVolume box = btDbvtVolume::FromMM(lo, hi);
  // Leaves are tested by their padded volumes, so the callback may get a proxy whose exact bounds
  // miss the box.
  each_layer(query_mask_, [&](btDbvt& tree) { tree.collideTV(tree.m_root, box, tester); });
}

void Broadphase::to_fixed(btDbvtProxy* p) {
  if (p->links[0])
    p->links[0]->links[1] = p->links[1];
  else
    m_stageRoots[p->stage] = p->links[1];
  if (p->links[1]) p->links[1]->links[0] = p->links[0];
  // Copied first, because removing the leaf recycles its node.
  btDbvtVolume volume = p->leaf->volume;
  m_sets[0].remove(p->leaf);
  p->leaf = m_sets[1].insert(volume, p);
  // This stage tells Bullet's setAabb to take the leaf out of the fixed tree, so tree, stage and
  // list must change together.
  p->stage = STAGECOUNT;
  p->links[0] = nullptr;
  p->links[1] = m_stageRoots[STAGECOUNT];
  if (p->links[1]) p->links[1]->links[0] = p;
  m_stageRoots[STAGECOUNT] = p;
}

void Broadphase::follow(const btDbvtProxy* proxy) {
  // at() throws for a proxy without a copy, so call this for bodies only.
  btDbvtNode* leaf = body_leaves_.at(proxy);
  if (NotEqual(leaf->volume, proxy->leaf->volume)) bodies_.update(leaf, proxy->leaf->volume);
}

void Broadphase::add_pair(btDbvtProxy* a, btDbvtProxy* b) {
  // The cache's filter may refuse the pair, and a pair it already holds is not doubled, so callers
  // need not check either.
  m_paircache->addOverlappingPair(a, b);
  ++m_newpairs;
}

void Broadphase::pair_with_bodies(btDbvtProxy* proxy) {
  if (!bodies_.m_root || !(proxy->m_collisionFilterMask & kBody)) return;
  struct Collider : btDbvt::ICollide {
    Broadphase* broadphase;
    btDbvtProxy* proxy;
    void Process(const btDbvtNode* leaf) override { broadphase->add_pair(proxy, static_cast<btDbvtProxy*>(leaf->data)); }
  } collider;
  collider.broadphase = this;
  collider.proxy = proxy;
  bodies_.collideTV(bodies_.m_root, proxy->leaf->volume, collider);
}

void Broadphase::pair_with_layers(btDbvtProxy* body) {
  struct Collider : btDbvt::ICollide {
    Broadphase* broadphase;
    btDbvtProxy* body;
    void Process(const btDbvtNode* leaf) override { broadphase->add_pair(static_cast<btDbvtProxy*>(leaf->data), body); }
  } collider;
  collider.broadphase = this;
  collider.body = body;
  // Only the body's half of the layer rule is applied here; the cache's filter checks the other
  // half. With layers 1 and 3 in use and a mask holding 1 and 2, only layer 1 is walked.
  each_layer(layer_mask(body),
             [&](btDbvt& tree) { tree.collideTV(tree.m_root, body->leaf->volume, collider); });
}

}  // namespace pq
