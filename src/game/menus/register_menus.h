#pragma once

namespace pq {

// Registers the menu, start-up, loading, shop and level-list components.
void register_menus_types();

}  // namespace pq
