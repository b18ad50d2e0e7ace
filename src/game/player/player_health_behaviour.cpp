/*
 * Water and hunger lose a little in each update and are drawn on their bars, while TakeDamage
 * lowers health. Either path can end in a death method, which sets dead_, places DeathBody where
 * the cat stood, brings up the failed box through GameManager and destroys the cat.
 */
#include "game/player/player_health_behaviour.h"

#include "game/player/cat_model.h"
#include "game/scene/game_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/runtime/config_error.h"
#include "platform/runtime/world.h"

namespace pq {

void PlayerHealthBehaviour::fill(const Ref<Image>& bar, float value) {
  if (Image* image = bar.get()) image->set_fill_amount(value / kBarScale);
}

void PlayerHealthBehaviour::update() {
  // After death the bars must stay as they are; otherwise this method would refill the health bar
  // that die_of_wounds has set to 0.
  if (dead_) return;
  // From 100, water lasts roughly 14,300 updates and hunger roughly 11,100, so an unfed cat runs
  // out of hunger first.
  water -= kWaterPerFrame;
  fill(waterBar, water);
  hunger -= kHungerPerFrame;
  fill(HungerBar, hunger);
  fill(HealthBar, health);
  if (hunger <= 0.0f || water <= 0.0f) die_of_need();
}

void PlayerHealthBehaviour::TakeDamage(int32_t damageAmount) {
  if (HurtSound) {
    if (auto* source = object().get_component<AudioSource>())
      source->play_one_shot(HurtSound, 1.0f);
    else
      log_config_error(*this, "no AudioSource on the cat for HurtSound");
  }
  // Health is not held at zero: 10 minus 25 gives -15, which the test at the end treats as death.
  health -= static_cast<float>(damageAmount);
  if (Image* flash = HealthImage.get()) {
    flash->set_enabled(true);
    start_routine(OffImage());
  } else {
    log_config_error(*this, "HealthImage is not set");
  }
  if (health <= 0.0f) die_of_wounds();
}

Routine PlayerHealthBehaviour::OffImage() {
  co_await wait_seconds(kFlashSeconds);
  // The image is looked up again because it may have gone during the wait.
  if (Image* flash = HealthImage.get()) flash->set_enabled(false);
}

void PlayerHealthBehaviour::die_of_need() {
  if (dead_) return;
  dead_ = true;
  fail_level();
  leave_body();
  world().destroy(&object());
}

void PlayerHealthBehaviour::die_of_wounds() {
  if (dead_) return;
  dead_ = true;
  fill(HealthBar, 0.0f);
  if (PlayerHealthBack && HealthBar) HealthBar->object().set_active(false);
  leave_body();
  fail_level();
  world().destroy(&object());
}

// Must run before the cat is destroyed, since the body takes its position and rotation.
void PlayerHealthBehaviour::leave_body() {
  if (GameObject* body = DeathBody.get())
    world().instantiate(*body, object().position(), object().rotation());
  else
    log_config_error(*this, "DeathBody is not set");
}

void PlayerHealthBehaviour::fail_level() {
  GameManager* gm = GameManager::Instance.get();
  if (!gm) return log_config_error(*this, "no GameManager in the scene");
  // A missing camera is only logged; the failed box still appears.
  if (Camera* camera = gm->MainCamera.get())
    camera->object().set_active(false);
  else
    log_config_error(*this, "GameManager MainCamera is not set");
  gm->ShowFailedBox();
}

void PlayerHealthBehaviour::reflect(TypeBuilder<PlayerHealthBehaviour>& t) {
  t.field("health", &PlayerHealthBehaviour::health)
      .field("MaxHealth", &PlayerHealthBehaviour::MaxHealth)
      .field("water", &PlayerHealthBehaviour::water)
      .field("hunger", &PlayerHealthBehaviour::hunger)
      .field("HealthBar", &PlayerHealthBehaviour::HealthBar)
      .field("waterBar", &PlayerHealthBehaviour::waterBar)
      .field("HungerBar", &PlayerHealthBehaviour::HungerBar)
      .field("PlayerHealthBack", &PlayerHealthBehaviour::PlayerHealthBack)
      .field("HealthImage", &PlayerHealthBehaviour::HealthImage)
      .field("DeathBody", &PlayerHealthBehaviour::DeathBody)
      .field("GM", &PlayerHealthBehaviour::GM)
      .field("HurtSound", &PlayerHealthBehaviour::HurtSound)
      .method("TakeDamage", &PlayerHealthBehaviour::TakeDamage);
}

}  // namespace pq
