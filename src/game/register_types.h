#pragma once

namespace pq {

// Registers every component type the game's scenes may name.
void register_game_types();

}  // namespace pq
