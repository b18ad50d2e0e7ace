/*
 * Chases and strikes whatever Player refers to, which can change from frame to frame. In update,
 * retarget may first point Player at a nearby tagged object, chase then acts on it, and a
 * reference that has gone is finally replaced by TempPlayer, the target saved in start. Unlike the
 * deferred strike of the distance movers, the hit here lands in the frame its animation is
 * started.
 */
#include "game/creatures/player_find.h"

#include "game/creatures/creature_model.h"
#include "game/creatures/enemy_animations.h"
#include "game/creatures/enemy_attack.h"
#include "platform/runtime/config_error.h"
#include "platform/runtime/world.h"

namespace pq {

void PlayerFind::start() {
  TempPlayer = Player;
  if (DetectDistance < MaxDist) DetectDistance = MaxDist + 2;
  controller = object().get_component<CharacterController>();
}

void PlayerFind::update() {
  retarget();
  if (GameObject* target = Player.get()) chase(*target);
  // Coming after the chase, this costs a hunter that lost its target one idle frame. A target that
  // still exists is kept, even when out of range.
  if (!Player && TempPlayer) Player = TempPlayer;
}

void PlayerFind::retarget() {
  // Only the last tag's collection counts.
  if (tagsToDisable.empty()) return;
  if (GameObject* nearest = world().nearest_with_tag(tagsToDisable.back(), object().position(),
                                                     static_cast<float>(DetectDistance)))
    Player = nearest;
}

void PlayerFind::chase(GameObject& target) {
  float detect = static_cast<float>(DetectDistance);
  float d = distance(object(), target);
  // With DetectDistance 8, a distance of 8.1 clears "run" and stops here, while exactly 8 clears
  // it and carries on.
  if (d >= detect) parts_.set_run(*this, mainModel, false);
  if (d > detect) return;
  auto* target_cc = target.get_component<CharacterController>();
  if (!target_cc)
    return log_config_error(*this, target.path() + " has no CharacterController");
  // A target in the air is not turned to: the hunter keeps its facing.
  if (target_cc->is_grounded()) object().look_at(target.position());
  if (d <= MinDist) return strike_cadence();
  CharacterController* cc = controller.get();
  if (!cc) return log_config_error(*this, "no CharacterController on the hunter");
  // Forward is the facing kept from above, so while the target is in the air the hunter runs on in
  // its old direction.
  cc->simple_move(object().forward() * static_cast<float>(MoveSpeed));
  parts_.set_run(*this, mainModel, true);
  if (!AnimSpped) return;
  EnemyAnimations* clips = parts_.clips(*this);
  if (!clips || !clips->run) return;
  if (ClipPlayer* p = parts_.clip_player(*this, mainModel))
    if (ClipState* s = p->state(clips->run.name)) s->speed = kFastRun;
}

void PlayerFind::strike_cadence() {
  auto* attack = object().get_component<EnemyAttack>();
  if (!attack) return log_config_error(*this, "no EnemyAttack on the hunter");
  timer += world().time().delta_time();
  // The wait must be exceeded, not just met; an attackwait of 0 strikes on each frame that adds
  // time.
  if (timer <= attack->attackwait) return;
  timer = 0.0f;
  EnemyAnimations* clips = parts_.clips(*this);
  if (clips && clips->attack)
    if (Animator* a = parts_.animator(*this, mainModel)) a->play(clips->attack.name);
  // Not tied to the animation: a missing clip or animator still lets the strike happen.
  attack->f_Attack();
}

void PlayerFind::reflect(TypeBuilder<PlayerFind>& t) {
  t.field("Player", &PlayerFind::Player)
      .field("TempPlayer", &PlayerFind::TempPlayer)
      .field("mainModel", &PlayerFind::mainModel)
      .field("DetectDistance", &PlayerFind::DetectDistance)
      .field("MoveSpeed", &PlayerFind::MoveSpeed)
      .field("MaxDist", &PlayerFind::MaxDist)
      .field("MinDist", &PlayerFind::MinDist)
      .field("timer", &PlayerFind::timer)
      .field("AnimSpped", &PlayerFind::AnimSpped)
      .field("tagsToDisable", &PlayerFind::tagsToDisable)
      .field("controller", &PlayerFind::controller);
}

}  // namespace pq
