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
  if (d >= detect) show_idle();
  if (b_Animator) parts_.set_run(*this, mainModel, false);
  if (d > detect) return;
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
