/*
 * Shared lookups for creature components, plus a strike ray and one-shot sounds. The lookups log a
 * configuration error and return null when something is missing, so callers must test the result.
 */
#include "game/creatures/creature_model.h"

#include "game/core/keys.h"
#include "game/creatures/enemy_animations.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/physics_world.h"
#include "platform/runtime/config_error.h"
#include "platform/runtime/world.h"
#include "platform/store/store.h"

namespace pq {

Animator* creature_animator(const Component& owner, GameObject* model) {
  // An unset model and a model without an Animator both end as null and share one message.
  Animator* a = model ? model->get_component<Animator>() : nullptr;
  if (!a) log_config_error(owner, "mainModel is not set or has no Animator");
  return a;
}

ClipPlayer* creature_clip_player(const Component& owner, GameObject* model) {
  ClipPlayer* p = model ? model->get_component<ClipPlayer>() : nullptr;
  if (!p) log_config_error(owner, "mainModel is not set or has no ClipPlayer");
  return p;
}

EnemyAnimations* creature_clips(const Component& owner) {
  auto* clips = owner.object().get_component<EnemyAnimations>();
  if (!clips) log_config_error(owner, "no EnemyAnimations on the creature");
  return clips;
}

GameObject* strike_ray(const Component& owner, float range) {
  constexpr float kRaise = 1.0f;
  const GameObject& self = owner.object();
  RaycastHit hit;
  // The ray starts one unit above the object's position, and range limits its reach. Null means
  // nothing was hit.
  if (!PhysicsWorld::of(owner.world()).raycast(self.position() + vec3(0.0f, kRaise, 0.0f), self.forward(), range, hit))
    return nullptr;
  return hit.object.get();
}

void play_creature_sound(const Component& owner, const AudioClipRef& clip) {
  // An unset clip is simply silent, while a missing AudioSource is logged, but only when there is
  // a clip to play.
  if (!clip) return;
  auto* source = owner.object().get_component<AudioSource>();
  if (!source) return log_config_error(owner, "no AudioSource on the creature");
  source->play_one_shot(clip, 1.0f);
}

}  // namespace pq
