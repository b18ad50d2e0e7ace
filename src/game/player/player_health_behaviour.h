#pragma once
// PlayerHealthBehaviour: the cat's health, water and hunger (100 is fed),
// their bars, the damage flash and the death. Water and hunger drain by a
// fixed amount every frame, not per second, and also while time stands still.
// The cat dies once, however many causes meet in one frame.

#include "platform/runtime/component.h"
#include "platform/ui/image.h"

namespace pq {

class GameManager;

class PlayerHealthBehaviour : public Component {
  PQ_COMPONENT(PlayerHealthBehaviour)
 public:
  static constexpr float kWaterPerFrame = 0.007f;
  static constexpr float kHungerPerFrame = 0.009f;
  static constexpr float kFlashSeconds = 1.0f;
  static constexpr float kBarScale = 100.0f;  // bars divide by this, not by MaxHealth

  float health = 100.0f;
  float MaxHealth = 100.0f;
  float water = 100.0f;
  float hunger = 100.0f;
  Ref<Image> HealthBar, waterBar, HungerBar;
  Ref<Image> PlayerHealthBack;  // optional; when set the health bar hides at death
  Ref<Image> HealthImage;       // the damage flash
  ObjectRef DeathBody;
  Ref<GameManager> GM;
  AudioClipRef HurtSound;  // optional

  void update() override;
  void TakeDamage(int32_t damageAmount);
  Routine OffImage();
  static void reflect(TypeBuilder<PlayerHealthBehaviour>& t);

 private:
  void die_of_need();
  void die_of_wounds();
  void leave_body();
  void fail_level();
  static void fill(const Ref<Image>& bar, float value);

  bool dead_ = false;
};

}  // namespace pq
