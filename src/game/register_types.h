#pragma once

namespace pq {

// Registers every component type the game's scenes may name.
void register_game_types();

// Registers only the game's own component types (src/game), not the platform's.
void register_game_components();

}  // namespace pq
