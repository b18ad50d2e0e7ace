#pragma once
// Registers the UI component types for scene files.

namespace pq {

void register_ui_types();

}  // namespace pq
