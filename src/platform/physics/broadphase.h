#pragma once
// Our broadphase, over Bullet's, for a world of a few rigid bodies among
// thousands of controllers, solids and zones.
//
// - Bullet's two trees hold the rigid bodies and whatever else is on layer 0.
//   A solid, zone or controller on another layer sits in a tree of its
//   layer's own, so a query whose mask leaves that layer out never walks it:
//   the cat's sweeps skip a crowd of creatures that do not block it.
// - Solids, controllers and zones pair only with rigid bodies, and zones with
//   nothing: when one is added or re-filed, its leaf meets a tree that holds
//   a copy of each body's leaf. Bullet would meet every leaf near it, in a
//   crowd every creature there, only to turn each pair away. A body that
//   moves meets Bullet's trees, as in Bullet, and the layer trees its mask holds.
// - A static collider starts in Bullet's fixed tree, and moves to the other
//   when game code first moves it. In the tree of what moves, a ground as
//   wide as the level would widen every node above it.
// - Zones sit in a tree of their own that no query walks: a query never
//   reports a zone, and a zone's own test looks for what stands in it.

#include <array>
#include <bit>
#include <cstdint>
#include <unordered_map>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

namespace pq {

// Collision groups. Queries, trigger tests and controller sweeps use kQuery;
// triggers are in no broadphase pair at all, so only those tests see them.
inline constexpr int kSolid = 1, kBody = 2, kController = 4, kTrigger = 8, kQuery = 16;
inline constexpr int kQueryMask = kSolid | kBody | kController;

class Broadphase : public btDbvtBroadphase {
 public:
  // The layers the query under way sees; all of them by default.
  class QueryLayers {
   public:
    QueryLayers(Broadphase& b, uint32_t mask) : b_(b), was_(b.query_mask_) { b.query_mask_ = mask; }
    ~QueryLayers() { b_.query_mask_ = was_; }
    QueryLayers(const QueryLayers&) = delete;
    QueryLayers& operator=(const QueryLayers&) = delete;

   private:
    Broadphase& b_;
    uint32_t was_;
  };

  ~Broadphase() override;

  btBroadphaseProxy* createProxy(const btVector3& lo, const btVector3& hi, int shape, void* user, int group,
                                 int mask, btDispatcher* dispatcher) override;
  void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
  void setAabb(btBroadphaseProxy* proxy, const btVector3& lo, const btVector3& hi,
               btDispatcher* dispatcher) override;
  void calculateOverlappingPairs(btDispatcher* dispatcher) override;
  // The box of a proxy's leaf in a tree of ours, which only setAabb changes;
  // null for a proxy in Bullet's trees, whose leaves follow Bullet's rules.
  const btDbvtVolume* own_leaf_box(const btBroadphaseProxy* proxy);
  // What setAabb does with a box inside the proxy's own leaf box: the leaf stays.
  static void set_aabb_in_leaf(btBroadphaseProxy* proxy, const btVector3& lo, const btVector3& hi) {
    proxy->m_aabbMin = lo;
    proxy->m_aabbMax = hi;
  }
  // Bullet's trees first, then the layer trees the query sees, by layer.
  void rayTest(const btVector3& from, const btVector3& to, btBroadphaseRayCallback& callback,
               const btVector3& lo = btVector3(0, 0, 0), const btVector3& hi = btVector3(0, 0, 0)) override;
  void aabbTest(const btVector3& lo, const btVector3& hi, btBroadphaseAabbCallback& callback) override;

  // The layer and mask each Bullet object carries in its user indices.
  static uint32_t layer_bit(const btBroadphaseProxy* proxy);
  static uint32_t layer_mask(const btBroadphaseProxy* proxy);

 private:
  // A proxy in a tree of ours has one of these stages (a layer's, plus the
  // layer), which Bullet never reads.
  static constexpr int kZoneStage = STAGECOUNT + 1, kLayerStage = STAGECOUNT + 2;
  static bool is_body(const btBroadphaseProxy* p) { return p->m_collisionFilterGroup & kBody; }
  static int layer_index(uint32_t bit);
  btDbvt* own_tree(const btDbvtProxy* proxy);
  btDbvtProxy* insert(btDbvt& tree, int stage, const btVector3& lo, const btVector3& hi, void* user,
                      int group, int mask);
  // Calls fn(tree) for each layer tree in `mask` that holds a leaf.
  template <class Fn>
  void each_layer(uint32_t mask, Fn&& fn) {
    for (uint32_t bits = used_layers_ & mask; bits; bits &= bits - 1)
      if (btDbvt& tree = layers_[static_cast<size_t>(std::countr_zero(bits))]; tree.m_root)
        fn(tree);
  }

  void to_fixed(btDbvtProxy* proxy);
  void follow(const btDbvtProxy* proxy);
  void set_own_aabb(btDbvtProxy* proxy, btDbvt& tree, const btVector3& lo, const btVector3& hi);
  void pair_with_bodies(btDbvtProxy* proxy);
  void pair_with_layers(btDbvtProxy* body);
  void add_pair(btDbvtProxy* a, btDbvtProxy* b);

  btDbvt bodies_;  // each body's leaf volume, as in Bullet's trees
  std::unordered_map<const btBroadphaseProxy*, btDbvtNode*> body_leaves_;
  btDbvt zones_;
  std::array<btDbvt, 32> layers_;  // by layer; 0 stays empty
  uint32_t used_layers_ = 0;       // layers whose tree was ever used
  uint32_t query_mask_ = ~0u;
  btAlignedObjectArray<const btDbvtNode*> ray_stack_;
};

}  // namespace pq
