/*
 * Finds the animation back-end on a cat model and plays action clips through it. The two lookup
 * functions report a missing back-end and return null, and play_action_clip chooses between them
 * by mode.
 */
#include "game/player/cat_model.h"

#include "platform/runtime/config_error.h"
#include "platform/runtime/world.h"

namespace pq {

Animator* model_animator(const Component& owner, GameObject* model) {
  // A null model is treated like a model without the component.
  Animator* a = model ? model->get_component<Animator>() : nullptr;
  if (!a) log_config_error(owner, "the cat model has no Animator");
  return a;
}

ClipPlayer* model_clip_player(const Component& owner, GameObject* model) {
  ClipPlayer* p = model ? model->get_component<ClipPlayer>() : nullptr;
  if (!p) log_config_error(owner, "the cat model has no ClipPlayer");
  return p;
}

void play_on_layer(ClipPlayer& player, const std::string& name, int32_t layer) {
  ClipState* s = player.state(name);
  // An unknown clip name is skipped without a log entry.
  if (!s) return;
  s->layer = layer;
  player.play(name);
}

void play_action_clip(const Component& owner, GameObject* model, bool animator_mode,
                      const AnimationClipRef& clip) {
  // Tested before any lookup, so an unset clip logs no error even when the model has no back-end.
  if (!clip) return;
  if (animator_mode) {
    if (Animator* a = model_animator(owner, model)) a->play(clip.name);
    return;
  }
  if (ClipPlayer* p = model_clip_player(owner, model)) {
    play_on_layer(*p, clip.name, 1);
  }
}

}  // namespace pq
