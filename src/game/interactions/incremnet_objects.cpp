/*
 * Handles the cat entering a water spot or health pickup. A health entry is collected at once,
 * while water only offers a button, whose handler drink does the refill later. Both paths reach
 * the cat and the quest through the live GameManager. Drinking hides the game GUI and relies on a
 * deferred ShowGameGUI to bring it back.
 */
#include "game/interactions/incremnet_objects.h"

#include "game/core/respawn.h"
#include "game/core/settings.h"
#include "game/interactions/hub_access.h"
#include "game/player/player_health_behaviour.h"
#include "game/quest/quest_game.h"
#include "game/scene/game_manager.h"
#include "platform/runtime/config_error.h"
#include "platform/runtime/world.h"

namespace pq {

void incremnet_objects::on_trigger_enter(GameObject& other) {
  if (!other.compare_tag("Player")) return;
  // The two flags are independent: an object with both set is collected first and then still goes
  // on to the water check.
  if (health) collect_health();
  if (!water) return;
  GameManager* gm = live_hub(*this);
  PlayerHealthBehaviour* cat = gm ? cat_health(*this, *gm) : nullptr;
  // Strictly below full: water at 99 offers the button, water at 100 does not.
  if (cat && cat->water < kFullWater) show_button(*this, water_btn.get(), true, "water_btn");
}

void incremnet_objects::collect_health() {
  GameManager* gm = live_hub(*this);
  if (!gm) return;
  // A missing quest is logged but doesn't stop the sound, the respawn or the healing.
  if (QuestGame* quest = hub_quest(*this, *gm)) quest->RemaningFood(food_code::milk);
  if (sound_on(world())) play_source(*this, gm->health_pick.get(), "GameManager.health_pick");
  respawn_pickup(*this, no_of_position, Currunt_pos, "no_of_position");
  PlayerHealthBehaviour* cat = cat_health(*this, *gm);
  // The test looks at health before the heal: with MaxHealth 100, 95 becomes 115, while 100 stays
  // as it is.
  if (cat && cat->health < cat->MaxHealth) cat->health += kHeal;  // may pass MaxHealth
}

void incremnet_objects::on_trigger_exit(GameObject&) {
  // Reads the reference directly instead of through show_button, so an object without a water
  // button leaves no error in the log.
  if (Button* b = water_btn.get()) b->object().set_active(false);
}

void incremnet_objects::drink() {
  GameManager* gm = live_hub(*this);
  if (!gm) return;
  // Everything the drink changes is checked before anything happens.
  PlayerHealthBehaviour* cat = cat_health(*this, *gm);
  QuestGame* quest = hub_quest(*this, *gm);
  if (!gm->exp_bar) log_config_error(*this, "GameManager.exp_bar is not set");
  // The three checks above run to the end before this return, so one attempt logs all that is
  // missing, and no water, quest or experience changes.
  if (!cat || !quest || !gm->exp_bar) return;

  // The sound, the animation and the button are display: each skips on its own.
  if (sound_on(world())) play_source(*this, gm->cat_drink.get(), "GameManager.cat_drink");
  play_on_cat_model(*this, *gm, "Drink");
  cat->water = kFullWater;
  quest->RemaningWater();
  show_button(*this, water_btn.get(), false, "water_btn");
  gm->HideGameGUI();
  add_stored_exp(*this, kDrinkExp);
  // The same 0.1 goes to the stored value and to the visible bar; changing one amount alone would
  // let them drift apart.
  gm->exp_bar->add_fill_amount(kDrinkExp);
  invoke("ShowGameGUI", kJoystickBack);
}

void incremnet_objects::ShowGameGUI() {
  if (GameManager* gm = live_hub(*this)) gm->ShowGameGUI();
}

void incremnet_objects::reflect(TypeBuilder<incremnet_objects>& t) {
  t.field("health", &incremnet_objects::health)
      .field("water", &incremnet_objects::water)
      .field("water_btn", &incremnet_objects::water_btn)
      .field("no_of_position", &incremnet_objects::no_of_position)
      .field("Currunt_pos", &incremnet_objects::Currunt_pos);
  t.method("drink", &incremnet_objects::drink)
      .method("ShowGameGUI", &incremnet_objects::ShowGameGUI);
}

}  // namespace pq
