/*
 * Declares the call that registers the gameplay scene's reflected type.
 */
#pragma once
namespace pq {
void register_scene_types();
}
