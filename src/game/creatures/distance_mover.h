#pragma once
// The distance-band movers. Beyond DetectDistance a creature idles; inside it
// faces its target and closes in or backs away; within MinDist a fighter
// strikes every attackwait seconds. RunAway, EnemyRunAway and PlayerFind1
// share the fields and differ only in their animator-mode rule; in clip-player
// mode all three close in and strike at once.

#include "game/creatures/creature_model.h"
#include "platform/runtime/component.h"

namespace pq {

class EnemyAttack;
class EnemyAnimations;

class DistanceMover : public Component {
 public:
  static constexpr float kStrikeDelay =
      1.0f;  // the animator-mode strike lands after its animation starts
  static constexpr float kFastRun = 2.0f;  // run clip speed with AnimSpped

  bool b_Animator = false;
  ObjectRef Player;
  ObjectRef mainModel;
  int32_t DetectDistance = 0;
  int32_t MoveSpeed = 1;
  int32_t MaxDist = 10;
  int32_t MinDist = 2;
  float timer = 0.0f;
  bool AnimSpped = false;

  void start() override;
  void update() override;

 protected:
  // What an animator-mode creature does at distance `d` inside the detection radius.
  virtual void animator_rule(float d) = 0;

  // Closes in beyond MinDist, otherwise advances the strike cadence.
  void approach(float d, bool deferred_strike);
  void back_away();
  void strike_cadence(bool deferred_strike);

  template <class T>
  static void reflect_mover(TypeBuilder<T>& t) {
    t.template field<bool>("b_Animator", &T::b_Animator)
        .template field<ObjectRef>("Player", &T::Player)
        .template field<ObjectRef>("mainModel", &T::mainModel)
        .template field<int32_t>("DetectDistance", &T::DetectDistance)
        .template field<int32_t>("MoveSpeed", &T::MoveSpeed)
        .template field<int32_t>("MaxDist", &T::MaxDist)
        .template field<int32_t>("MinDist", &T::MinDist)
        .template field<float>("timer", &T::timer)
        .template field<bool>("AnimSpped", &T::AnimSpped);
  }

 private:
  // What a creature last had its model show: idle (with an animator, not
  // running), running, or (with an animator) the "run" bool's value.
  enum class Shown : uint8_t { Idle, Running, RunOn, RunOff };

  void show_idle();
  void show_running();
  // An animator's "run" for this frame, set once: near, it runs only while it moves.
  void set_run(bool run);
  void step(float direction);
  // Once the model shows `what`, a creature asks again only after the model
  // changed: thousands of idle creatures then read only their own position
  // and their model's version cell each frame, not the model, and a chasing
  // one asks its model for nothing while it runs.
  bool still_shown(Shown what);
  void remember(Shown what);

  // Read by every creature each frame, so kept apart from the lookups below.
  const uint64_t* shown_cell_ = nullptr;    // the version cell of the model that showed it
  uint64_t shown_version_ = 0;              // its version then
  Handle shown_key_;                        // mainModel then
  bool shown_animator_ = false;             // b_Animator then
  Shown shown_ = Shown::Idle;
  bool run_ = false;  // what an animator's "run" ends this frame as
  CreatureParts parts_;
};

// Closes in and strikes; in animator mode the strike lands a second later.
class RunAway : public DistanceMover {
  PQ_COMPONENT(RunAway)
 public:
  static void reflect(TypeBuilder<RunAway>& t) { reflect_mover(t); }

 protected:
  void animator_rule(float d) override { approach(d, true); }
};

// In animator mode backs away at any distance inside the radius and never strikes.
class EnemyRunAway : public DistanceMover {
  PQ_COMPONENT(EnemyRunAway)
 public:
  static void reflect(TypeBuilder<EnemyRunAway>& t) { reflect_mover(t); }

 protected:
  void animator_rule(float) override { back_away(); }
};

// In animator mode backs away beyond MinDist and strikes (deferred) within it.
class PlayerFind1 : public DistanceMover {
  PQ_COMPONENT(PlayerFind1)
 public:
  static void reflect(TypeBuilder<PlayerFind1>& t) { reflect_mover(t); }

 protected:
  void animator_rule(float d) override {
    if (d > static_cast<float>(MinDist))
      back_away();
    else
      strike_cadence(true);
  }
};

}  // namespace pq
