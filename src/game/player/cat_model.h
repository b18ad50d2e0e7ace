#pragma once
// The cat model's two animation back-ends, as the player components reach
// them: an animator (b_Animator set) or a clip player (clear). A missing
// back-end is an authoring error, logged once per component, and the step
// that needed it is skipped.

#include "platform/anim/animator.h"
#include "platform/anim/clip_player.h"
#include "platform/runtime/component.h"

namespace pq {

// The animator on `model`; null (logged once for `owner`) when absent.
Animator* model_animator(const Component& owner, GameObject* model);
// The clip player on `model`; null (logged once for `owner`) when absent.
ClipPlayer* model_clip_player(const Component& owner, GameObject* model);

// Plays clip `name` on `layer`. The layer is set first: playing stops the
// other clips of its layer, so a clip still on layer 0 would halt the walk.
void play_on_layer(ClipPlayer& player, const std::string& name, int32_t layer);

// Plays an action clip over the locomotion: animator mode plays the state
// bearing the clip's name; clip-player mode plays the clip and puts its
// state on layer 1. An empty clip does nothing.
void play_action_clip(const Component& owner, GameObject* model, bool animator_mode,
                      const AnimationClipRef& clip);

}  // namespace pq
