#pragma once
// What every creature component reaches on its own object or model: the
// animator and clip player of its model, its audio source, its clip slots,
// and the sound setting. A missing piece is an authoring error, logged once
// per component, and the step that needed it is skipped.

#include <string>

#include "game/creatures/enemy_animations.h"
#include "platform/anim/animator.h"
#include "platform/anim/clip_player.h"
#include "platform/runtime/cached_component.h"
#include "platform/runtime/component.h"

namespace pq {

// The animator on `model`; null (logged once for `owner`) when absent.
Animator* creature_animator(const Component& owner, GameObject* model);
// The clip player on `model`; null (logged once for `owner`) when absent.
ClipPlayer* creature_clip_player(const Component& owner, GameObject* model);

// The EnemyAnimations on the owner's object; null (logged once) when absent.
EnemyAnimations* creature_clips(const Component& owner);

// The same lookups for a component that makes them every frame: each is kept
// while its object (the owner's, or the model's) stays the same and the piece
// lasts, so a change of mainModel or a destroyed piece is looked up again, and
// a missing one is still logged once.
class CreatureParts {
 public:
  EnemyAnimations* clips(const Component& owner) {
    return clips_.get(owner.world(), owner.handle(), [&] { return creature_clips(owner); });
  }
  Animator* animator(const Component& owner, const ObjectRef& model) {
    return animator_.get(owner.world(), model.handle(), [&] { return creature_animator(owner, model.get()); });
  }
  ClipPlayer* clip_player(const Component& owner, const ObjectRef& model) {
    return clip_player_.get(owner.world(), model.handle(),
                            [&] { return creature_clip_player(owner, model.get()); });
  }
  // The model animator's bool "run", if it has an animator.
  static inline const std::string kRun = "run";
  void set_run(const Component& owner, const ObjectRef& model, bool run) {
    if (Animator* a = animator(owner, model)) a->set_bool(kRun, run);
  }

 private:
  CachedComponent<EnemyAnimations> clips_;
  CachedComponent<Animator> animator_;
  CachedComponent<ClipPlayer> clip_player_;
};

// The creature's strike: the first object a ray meets going forward `range`
// units from 1 unit above the owner's position; null when it meets nothing.
GameObject* strike_ray(const Component& owner, float range);

// Plays `clip` once at volume 1 on the owner's audio source (logged once when
// there is none). An empty clip does nothing.
void play_creature_sound(const Component& owner, const AudioClipRef& clip);

// Squared and plain distances between two objects' world positions.
// Inline: the movers and allies ask for thousands a frame.
inline float distance_squared(const GameObject& a, const GameObject& b) {
  vec3 d = a.position() - b.position();
  return glm::dot(d, d);
}
inline float distance(const GameObject& a, const GameObject& b) { return glm::length(a.position() - b.position()); }

}  // namespace pq
