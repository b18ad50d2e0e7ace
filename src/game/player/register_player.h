#pragma once
namespace pq {
// The player cat's component types (and the creature health its attacks hit).
void register_player_types();
}  // namespace pq
