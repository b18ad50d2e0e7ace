#pragma once
// Collision layers: each collider and controller sits on one layer (0 to 31)
// and names, as a bit mask, the layers it collides with. Two things block
// each other, or report as a trigger pair, only when each one's mask holds
// the other's layer. By default everything is on layer 0 and collides with
// every layer. Ray and sphere casts see every layer.

#include <cstdint>

namespace pq {

struct CollisionFilter {
  static constexpr int32_t kLayers = 32;

  uint32_t layer_bit = 1;
  uint32_t mask = ~0u;

  bool collides(const CollisionFilter& o) const { return (mask & o.layer_bit) && (o.mask & layer_bit); }
  // Layer 0 for a layer outside 0..31 (the caller logs it).
  static CollisionFilter of(int32_t layer, int32_t mask) {
    bool known = layer >= 0 && layer < kLayers;
    return {known ? 1u << layer : 1u, static_cast<uint32_t>(mask)};
  }
  static bool valid_layer(int32_t layer) { return layer >= 0 && layer < kLayers; }
};

}  // namespace pq
