/*
 * Fills the type registry in two stages, the platform's areas first and the game's own areas last.
 * The second stage is a function of its own, so the game's types can also be registered without
 * the platform's.
 */
#include "game/register_types.h"

#include "game/ads/register_ads.h"
#include "game/creatures/register_creatures.h"
#include "game/interactions/register_interactions.h"
#include "game/menus/register_menus.h"
#include "game/player/register_player.h"
#include "game/quest/register_quest.h"
#include "game/scene/register_scene.h"
#include "platform/anim/anim_types.h"
#include "platform/audio/audio_types.h"
#include "platform/nav/register_nav.h"
#include "platform/physics/register_physics.h"
#include "platform/render/render_types.h"
#include "platform/runtime/debug_components.h"
#include "platform/ui/ui_types.h"

namespace pq {

// One line per area: each area's function registers its component types.
void register_game_types() {
  register_debug_components();
  register_physics_types();
  register_nav_types();
  register_anim_types();
  register_audio_types();
  register_render_types();
  register_ui_types();
  // A new game area belongs in register_game_components(), not here, so that callers of either
  // function get its types.
  register_game_components();
}

void register_game_components() {
  register_scene_types();
  register_quest_types();
  register_player_types();
  register_interactions_types();
  register_creatures_types();
  register_menus_types();
  register_ads_types();
}

}  // namespace pq
