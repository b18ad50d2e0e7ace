/*
 * Drives a creature by its distance to Player: idle beyond DetectDistance, otherwise facing the
 * target and moving or striking. In clip-player mode update calls approach directly; in animator
 * mode the subclass's animator_rule picks the action and leaves its wish in run_, which set_run
 * passes to the model last. still_shown and remember bracket the requests to the model, so a
 * creature already showing the right thing skips them.
 */
#include "game/creatures/distance_mover.h"

#include "game/creatures/creature_model.h"
#include "game/creatures/enemy_animations.h"
#include "game/creatures/enemy_attack.h"
#include "platform/runtime/config_error.h"
#include "platform/runtime/world.h"

namespace pq {

void DistanceMover::start() {
  // Only a radius below MaxDist is replaced: with MaxDist 10, an authored 0 becomes 12, while 10
  // stays 10.
  if (DetectDistance < MaxDist) DetectDistance = MaxDist + 2;
}

void DistanceMover::update() {
  GameObject* target = Player.get();
  if (!target) return;
  float d = distance(object(), *target);
  float detect = static_cast<float>(DetectDistance);
  if (d > detect) {
    if (still_shown(Shown::Idle)) return;
    show_idle();
    if (b_Animator) parts_.set_run(*this, mainModel, false);
    remember(Shown::Idle);
    return;
  }
  // Larger distances have already returned, so this holds only when d equals the radius: idle is
  // requested, yet the creature still goes on to face its target and act.
  if (d >= detect) show_idle();
  object().look_at(target->position());
  d = distance(object(), *target);
  if (!b_Animator) return approach(d, false);
  // "run" is false unless the rule moves the creature. Nothing reads it
  // within the frame, so it is set once, to what it ends as.
  run_ = false;
  animator_rule(d);
  set_run(run_);
}

// RunOn and RunOff are separate states, so a flipped value fails the still_shown test and reaches
// the animator.
void DistanceMover::set_run(bool run) {
  Shown what = run ? Shown::RunOn : Shown::RunOff;
  if (still_shown(what)) return;
  parts_.set_run(*this, mainModel, run);
  remember(what);
}

void DistanceMover::approach(float d, bool deferred_strike) {
  // Exactly MinDist already counts as striking range: with MinDist 2, a distance of 2.0 strikes
  // and 2.1 steps closer.
  if (d > static_cast<float>(MinDist)) {
    step(1.0f);
    show_running();
  } else {
    strike_cadence(deferred_strike);
  }
}

void DistanceMover::back_away() {
  step(-1.0f);
  run_ = true;
}

void DistanceMover::step(float direction) {
  float dt = world().time().delta_time();
  // update has just turned the creature to its target, so a negative direction retreats. MoveSpeed
  // is per second: 3 over a 0.02 s frame gives a step of 0.06 units.
  object().translate(object().forward() * (direction * static_cast<float>(MoveSpeed) * dt));
}

void DistanceMover::strike_cadence(bool deferred_strike) {
  auto* attack = object().get_component<EnemyAttack>();
  if (!attack) return log_config_error(*this, "no EnemyAttack on the creature");
  // Time adds up only on frames that get here, so leaving striking range pauses the wait and does
  // not restart it. With attackwait 1 and frames of 0.25 s, the fourth frame reaches 1.0, which is
  // not enough, and the fifth strikes.
  timer += world().time().delta_time();
  if (timer <= attack->attackwait) return;
  timer = 0.0f;
  EnemyAnimations* clips = parts_.clips(*this);
  if (deferred_strike) {
    if (clips && clips->attack)
      if (Animator* a = parts_.animator(*this, mainModel)) a->play(clips->attack.name);
    run_ = false;
    // The name must match the one registered in EnemyAttack::reflect.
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

bool DistanceMover::still_shown(Shown what) {
  // The model's cell moves with what it shows, and when it is destroyed: a
  // model that went, or gave way to another, never reads as the same.
  return shown_cell_ && shown_ == what && shown_key_ == mainModel.handle() &&
         shown_animator_ == b_Animator && *shown_cell_ == shown_version_;
}

// Remembers `what` only once the model shows it: a request that could not
// take hold yet (a model with no asset, an unknown clip) is made again.
void DistanceMover::remember(Shown what) {
  // Cleared first, so that each early return below leaves nothing remembered and the next
  // still_shown answers false.
  shown_cell_ = nullptr;
  const uint64_t* cell = nullptr;
  if (b_Animator) {
    Animator* a = parts_.animator(*this, mainModel);
    if (!a || !a->bound()) return;
    if (what == Shown::Idle) {
      EnemyAnimations* clips = parts_.clips(*this);
      if (!clips || !clips->idle || !a->is_in_state(clips->idle.name)) return;
    } else if (const AnimatorBool* run = a->find_bool(CreatureParts::kRun);
               !run || run->value != (what == Shown::RunOn)) {
      return;
    }
    cell = a->version_cell();
  } else {
    EnemyAnimations* clips = parts_.clips(*this);
    const AnimationClipRef* clip = !clips                ? nullptr
                                   : what == Shown::Idle ? &clips->idle
                                                         : &clips->run;
    ClipPlayer* p = parts_.clip_player(*this, mainModel);
    if (!clip || !*clip || !p || !p->shows(clip->name)) return;
    cell = p->version_cell();
  }
  shown_cell_ = cell;
  shown_version_ = *cell;
  shown_key_ = mainModel.handle();
  shown_animator_ = b_Animator;
  shown_ = what;
}

void DistanceMover::show_running() {
  if (b_Animator) {
    run_ = true;
    return;
  }
  if (still_shown(Shown::Running)) return;
  EnemyAnimations* clips = parts_.clips(*this);
  if (!clips || !clips->run) return;
  ClipPlayer* p = parts_.clip_player(*this, mainModel);
  if (!p) return;
  p->cross_fade(clips->run.name);
  if (AnimSpped)
    if (ClipState* s = p->state(clips->run.name)) s->speed = kFastRun;
  remember(Shown::Running);
}

}  // namespace pq
