#pragma once
// HealthBehaviour: a huntable creature's health and death. A death counts a
// kill toward the current quest when the creature's kind matches it, leaves
// the remains as the current item, respawns a fresh copy at a drawn respawn
// point, adds experience and removes the creature.

#include <vector>

#include "platform/runtime/component.h"
#include "platform/ui/image.h"

namespace pq {

class GameManager;

class HealthBehaviour : public Component {
  PQ_COMPONENT(HealthBehaviour)
 public:
  static constexpr float kStoredExp = 0.4f;  // added to "currunt_exp__bar" per kill
  static constexpr float kBarExp = 0.2f;     // added to the fill of the experience bar

  float health = 100.0f;
  float MaxHealth = 100.0f;
  Ref<Image> HealthBar;  // optional
  ObjectRef DeathBody;
  Ref<GameManager> GM;
  AudioClipRef HurtSound;  // optional
  std::vector<ObjectRef> no_of_position;
  int32_t Currunt_pos = 0;
  bool hen_chk = false, rabit_chk = false, wolf_chk = false, spider_chk = false, rat_chk = false,
       chick_chk = false;

  void start() override;
  // One hit. The death runs once: later hits in the frame it dies (the
  // creature lingers until the frame ends) only lower health.
  void TakeDamage(int32_t damageAmount);
  static void reflect(TypeBuilder<HealthBehaviour>& t);

 private:
  void die();
  bool dead_ = false;
};

}  // namespace pq
