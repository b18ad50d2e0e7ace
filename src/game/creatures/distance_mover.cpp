#include "game/creatures/distance_mover.h"

#include "game/creatures/creature_model.h"
#include "game/creatures/enemy_animations.h"
#include "game/creatures/enemy_attack.h"
#include "platform/runtime/config_error.h"
#include "platform/runtime/world.h"

namespace pq {

void DistanceMover::start() {
  if (DetectDistance < MaxDist) DetectDistance = MaxDist + 2;
}

void DistanceMover::update() {
  GameObject* target = Player.get();
  if (!target) return;
  float d = distance(object(), *target);
  float detect = static_cast<float>(DetectDistance);
  if (d > detect) {
    if (idle_shown()) return;
    show_idle();
    if (b_Animator) parts_.set_run(*this, mainModel, false);
    remember_idle();
    return;
  }
  if (d >= detect) show_idle();
  if (b_Animator) parts_.set_run(*this, mainModel, false);
  object().look_at(target->position());
  d = distance(object(), *target);
  if (b_Animator)
    animator_rule(d);
  else
    approach(d, false);
}

void DistanceMover::approach(float d, bool deferred_strike) {
  if (d > static_cast<float>(MinDist)) {
    step(1.0f);
    show_running();
  } else {
    strike_cadence(deferred_strike);
  }
}

void DistanceMover::back_away() {
  step(-1.0f);
  parts_.set_run(*this, mainModel, true);
}

void DistanceMover::step(float direction) {
  float dt = world().time().delta_time();
  object().translate(object().forward() * (direction * static_cast<float>(MoveSpeed) * dt));
}

void DistanceMover::strike_cadence(bool deferred_strike) {
  auto* attack = object().get_component<EnemyAttack>();
  if (!attack) return log_config_error(*this, "no EnemyAttack on the creature");
  timer += world().time().delta_time();
  if (timer <= attack->attackwait) return;
  timer = 0.0f;
  EnemyAnimations* clips = parts_.clips(*this);
  if (deferred_strike) {
    if (clips && clips->attack)
      if (Animator* a = parts_.animator(*this, mainModel)) a->play(clips->attack.name);
    parts_.set_run(*this, mainModel, false);
    attack->invoke("f_Attack", kStrikeDelay);
  } else {
    if (clips && clips->attack)
      if (ClipPlayer* p = parts_.clip_player(*this, mainModel))
        p->cross_fade(clips->attack.name);
    attack->f_Attack();
  }
}

void DistanceMover::show_idle() {
  EnemyAnimations* clips = parts_.clips(*this);
  if (!clips || !clips->idle) return;
  if (b_Animator) {
    if (Animator* a = parts_.animator(*this, mainModel)) a->play(clips->idle.name);
  } else if (ClipPlayer* p = parts_.clip_player(*this, mainModel)) {
    p->cross_fade(clips->idle.name);
  }
}

bool DistanceMover::idle_shown() {
  if (!idle_model_ || idle_key_ != mainModel.handle() || idle_animator_ != b_Animator) return false;
  // No component came or went since: the remembered one is still the model's.
  if (idle_changes_ != world().component_changes()) {
    const Component* model = b_Animator ? static_cast<const Component*>(parts_.animator(*this, mainModel))
                                        : parts_.clip_player(*this, mainModel);
    if (model != idle_model_) return false;
    idle_changes_ = world().component_changes();
  }
  uint64_t version = b_Animator ? static_cast<const Animator*>(idle_model_)->version()
                                : static_cast<const ClipPlayer*>(idle_model_)->version();
  return version == idle_version_;
}

void DistanceMover::remember_idle() {
  idle_model_ = nullptr;
  EnemyAnimations* clips = parts_.clips(*this);
  if (!clips || !clips->idle) return;
  if (b_Animator) {
    Animator* a = parts_.animator(*this, mainModel);
    if (!a || !a->bound() || !a->is_in_state(clips->idle.name)) return;
    idle_model_ = a;
    idle_version_ = a->version();
  } else {
    ClipPlayer* p = parts_.clip_player(*this, mainModel);
    if (!p || !p->shows(clips->idle.name)) return;
    idle_model_ = p;
    idle_version_ = p->version();
  }
  idle_changes_ = world().component_changes();
  idle_key_ = mainModel.handle();
  idle_animator_ = b_Animator;
}

void DistanceMover::show_running() {
  if (b_Animator) return parts_.set_run(*this, mainModel, true);
  EnemyAnimations* clips = parts_.clips(*this);
  if (!clips || !clips->run) return;
  ClipPlayer* p = parts_.clip_player(*this, mainModel);
  if (!p) return;
  p->cross_fade(clips->run.name);
  if (AnimSpped)
    if (ClipState* s = p->state(clips->run.name)) s->speed = kFastRun;
}

}  // namespace pq
