#include "platform/render/animated_pose.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/anim/animation_library.h"
#include "platform/anim/animator.h"
#include "platform/anim/clip_player.h"

namespace pq {

float clip_time(const ModelAnimation& animation, float time, bool loop) {
  if (!(animation.length > 0.0f)) return 0.0f;
  if (loop) {
    float t = std::fmod(time, animation.length);
    return t < 0.0f ? t + animation.length : t;
  }
  return std::clamp(time, 0.0f, animation.length);
}

Pose animated_pose(const Model& model, const ClipPlayer* player, const Animator* animator,
                   AnimationLibrary& library) {
  Pose pose = rest_pose(model);
  if (player) {
    std::map<int32_t, std::vector<const ClipState*>> layers;
    for (const ClipState& s : player->states)
      if (s.playing && s.weight > 0.0f && model.find_animation(s.name)) layers[s.layer].push_back(&s);
    for (const auto& [layer, clips] : layers) {
      // The layer's own mix: each clip joins by its share of the weight so far.
      Pose mix = pose;
      float total = 0.0f;
      for (const ClipState* s : clips) {
        const ModelAnimation& a = *model.find_animation(s->name);
        Pose sampled = pose;
        sample_animation(a, clip_time(a, s->time, s->loop), sampled);
        total += s->weight;
        blend_pose(mix, sampled, s->weight / total);
      }
      blend_pose(pose, mix, std::min(total, 1.0f));
    }
  }
  if (animator && !animator->state.empty()) {
    const AnimatorStateDef* def = nullptr;
    auto graph = animator->controller ? library.animator(animator->controller.name) : nullptr;
    if (graph) def = graph->find_state(animator->state);
    // A state plays its clip; a state without one may still be a motion of
    // the model by its own name.
    std::string clip = def && !def->clip.empty() ? def->clip : animator->state;
    if (const ModelAnimation* a = model.find_animation(clip))
      sample_animation(*a, clip_time(*a, animator->state_time, def ? def->loop : true), pose);
  }
  return pose;
}

}  // namespace pq
