/*
 * Keeps a creature's health and carries out its death. TakeDamage lowers the health and its bar,
 * and once nothing is left it calls die, which checks its references before it changes anything.
 * After that the order is quest credit, body, copy at another spot, experience, and last the
 * removal of the object.
 */
#include "game/creatures/health_behaviour.h"

#include <utility>

#include "game/core/keys.h"
#include "game/core/respawn.h"
#include "game/core/settings.h"
#include "game/creatures/creature_model.h"
#include "game/quest/quest_game.h"
#include "game/scene/game_manager.h"
#include "platform/runtime/config_error.h"
#include "platform/runtime/world.h"
#include "platform/store/store.h"

namespace pq {

namespace {
// Each kind flag and the quest whose kill counter it advances.
constexpr std::pair<bool HealthBehaviour::*, int32_t> kKinds[] = {
    {&HealthBehaviour::hen_chk, 1},  {&HealthBehaviour::rabit_chk, 11},
    {&HealthBehaviour::wolf_chk, 6}, {&HealthBehaviour::spider_chk, 13},
    {&HealthBehaviour::rat_chk, 8},  {&HealthBehaviour::chick_chk, 14},
};
}  // namespace

void HealthBehaviour::start() {
  // MaxHealth alone sets the starting value; an authored health is overwritten.
  health = MaxHealth;
  if (Image* bar = HealthBar.get()) bar->set_fill_amount(1.0f);
}

void HealthBehaviour::TakeDamage(int32_t damageAmount) {
  if (HurtSound && sound_on(world())) play_creature_sound(*this, HurtSound);
  health -= static_cast<float>(damageAmount);
  // The fill is a fraction: a hit of 25 on a full 100 sets it to 0.75.
  if (Image* bar = HealthBar.get()) bar->set_fill_amount(health / MaxHealth);
  // When die gives up over a missing reference, dead_ stays false, so the next hit tries again.
  if (health <= 0.0f && !dead_) die();
}

void HealthBehaviour::die() {
  // Everything the death needs is checked first, so a badly authored
  // creature stays as it is rather than half dying.
  GameManager* gm = GM.get();
  if (!gm) return log_config_error(*this, "GM is not set; the creature cannot die");
  auto* quest = gm->object().get_component<QuestGame>();
  if (!quest)
    return log_config_error(*this, "no QuestGame on GM's object; the creature cannot die");
  GameObject* body = DeathBody.get();
  if (!body)
    return log_config_error(*this, "DeathBody is not set; the creature cannot die");
  Image* exp_bar = gm->exp_bar.get();
  if (!exp_bar)
    return log_config_error(*this, "exp_bar of GM is not set; the creature cannot die");
  // Set only after the last check; any earlier, a refused death could never be retried.
  dead_ = true;

  // A kill counts only when a flag set on this creature is paired with the current LevelID: a wolf
  // counts while it is 6, not while it is 8.
  for (auto [flag, quest_number] : kKinds)
    if (this->*flag && quest->LevelID == quest_number) quest->Enemies_function();

  gm->EnemyDeathBody = world().instantiate(*body, object().position(), object().rotation());

  copy_to_random_spot(*this, no_of_position, Currunt_pos, "no_of_position");

  Store& store = world().store();
  // The stored total and the visible bar grow by different amounts: a stored 1.0 becomes 1.4 while
  // the bar's fill is raised by 0.2.
  store.set_float(keys::currunt_exp__bar, store.get_float(keys::currunt_exp__bar) + kStoredExp);
  exp_bar->add_fill_amount(kBarExp);

  // Kept last, because the steps above still use this object's position, rotation and fields.
  world().destroy(&object());
}

void HealthBehaviour::reflect(TypeBuilder<HealthBehaviour>& t) {
  t.field("health", &HealthBehaviour::health)
      .field("MaxHealth", &HealthBehaviour::MaxHealth)
      .field("HealthBar", &HealthBehaviour::HealthBar)
      .field("DeathBody", &HealthBehaviour::DeathBody)
      .field("GM", &HealthBehaviour::GM)
      .field("HurtSound", &HealthBehaviour::HurtSound)
      .field("no_of_position", &HealthBehaviour::no_of_position)
      .field("Currunt_pos", &HealthBehaviour::Currunt_pos)
      .field("hen_chk", &HealthBehaviour::hen_chk)
      .field("rabit_chk", &HealthBehaviour::rabit_chk)
      .field("wolf_chk", &HealthBehaviour::wolf_chk)
      .field("spider_chk", &HealthBehaviour::spider_chk)
      .field("rat_chk", &HealthBehaviour::rat_chk)
      .field("chick_chk", &HealthBehaviour::chick_chk)
      .method("TakeDamage", &HealthBehaviour::TakeDamage);
}

}  // namespace pq
