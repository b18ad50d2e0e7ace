#include "game/interactions/food_items.h"

#include "game/core/settings.h"
#include "game/interactions/hub_access.h"
#include "game/player/player_health_behaviour.h"
#include "game/quest/quest_game.h"
#include "game/scene/game_manager.h"
#include "platform/runtime/config_error.h"
#include "platform/runtime/world.h"

namespace pq {

namespace {
constexpr float kFullHunger = 100.0f;
constexpr float kHungerPerMeal = 10.0f;
constexpr float kBarPerMeal = 0.1f;
constexpr int32_t kNoReport = -1;
}  // namespace

// ---------------------------------------------------------------------------
// The family

GameObject* FoodFamily::current_item(GameManager& gm) {
  return gm.EnemyDeathBody.get();
}

// Pick hangs the item beside the pick point on the cat's model.
bool FoodFamily::carried(GameManager& gm, const GameObject& item) {
  GameObject* carry = gm.pickpoint.get();
  return carry && carry->parent() && item.parent() == carry->parent();
}

void FoodFamily::on_trigger_stay(GameObject& other) {
  if (!other.compare_tag("Player")) return;
  GameManager* gm = manager();
  if (!gm) return;
  // A carried item overlaps the cat that carries it: that is no visit.
  if (carried(*gm, object())) return;
  if (!show_button(*this, eat_button(*gm), true, "eat_btn")) return;
  if (!show_button(*this, gm->pick_btn.get(), true, "GameManager.pick_btn")) return;
  gm->EnemyDeathBody = ObjectRef(&object());
}

void FoodFamily::on_trigger_exit(GameObject&) {
  // Any collider leaving hides the buttons; the cat's next stay shows them again.
  GameManager* gm = manager();
  if (!gm) return;
  if (!show_button(*this, eat_button(*gm), false, "eat_btn")) return;
  show_button(*this, gm->pick_btn.get(), false, "GameManager.pick_btn");
}

void FoodFamily::Eat() {
  GameManager* gm = manager();
  if (!gm) return;
  GameObject* item = current_item(*gm);
  if (!item) return;
  // Everything the meal changes is checked before anything happens.
  PlayerHealthBehaviour* cat = cat_health(*this, *gm);
  const Meal m = meal();
  QuestGame* quest = m.quest_num != kNoReport ? hub_quest(*this, *gm) : nullptr;
  if (!gm->exp_bar) log_config_error(*this, "GameManager.exp_bar is not set");
  if (!cat || (m.quest_num != kNoReport && !quest) || !gm->exp_bar) return;

  // The animation, the sound and the buttons are display: each skips on its own.
  play_on_cat_model(*this, *gm, "DrinkShort");
  if (sound_on(world())) play_source(*this, gm->cat_eat.get(), "GameManager.cat_eat");
  item->set_active(false);  // eaten for good: never destroyed, never shown again
  show_button(*this, eat_button(*gm), false, "eat_btn");
  show_button(*this, gm->pick_btn.get(), false, "GameManager.pick_btn");
  show_button(*this, gm->drop_btn.get(), false, "GameManager.drop_btn");
  gm->HideGameGUI();
  if (cat->hunger < kFullHunger) cat->hunger += kHungerPerMeal;  // may pass 100
  if (quest) quest->RemaningFood(m.quest_num);
  add_stored_exp(*this, m.stored_exp);
  gm->exp_bar->add_fill_amount(kBarPerMeal);
  invoke("ShowGameGUI", kJoystickBack);
}

void FoodFamily::Pick() {
  GameManager* gm = manager();
  if (!gm) return;
  GameObject* item = current_item(*gm);
  if (!item) return;
  if (!before_pick(*gm)) return;
  // Carried remains must not vanish 41 s later, whichever button's target took the press.
  if (auto* remains = item->get_component<pick_drop_eat>()) remains->cancel_waits();
  GameObject* carry = gm->pickpoint.get();
  if (!carry) return log_config_error(*this, "GameManager.pickpoint is not set");
  item->set_position(carry->position());
  item->set_parent(carry->parent(), true);  // rides with the cat's model
  if (!show_button(*this, eat_button(*gm), false, "eat_btn")) return;
  if (!show_button(*this, gm->pick_btn.get(), false, "GameManager.pick_btn")) return;
  if (!show_button(*this, gm->drop_btn.get(), true, "GameManager.drop_btn")) return;
  gm->HideGameGUI();
  invoke("ShowGameGUI", kJoystickBack);
}

void FoodFamily::Drop() {
  GameManager* gm = manager();
  if (!gm) return;
  GameObject* item = current_item(*gm);
  if (!item) return;
  GameObject* drop = gm->droppoint.get();
  if (!drop) return log_config_error(*this, "GameManager.droppoint is not set");
  GameObject* cat = gm->Player.get();
  if (!cat) return log_config_error(*this, "GameManager.Player is not set");
  item->set_position(drop->position());
  item->set_parent(cat->parent(), true);  // stays behind in the world
  item->set_active(true);
  show_button(*this, gm->drop_btn.get(), false, "GameManager.drop_btn");
}

void FoodFamily::ShowGameGUI() {
  if (GameManager* gm = manager()) gm->ShowGameGUI();
}

// ---------------------------------------------------------------------------
// Food kinds

GameManager* FoodKind::manager() {
  return need_hub(*this, GM);
}

FoodFamily::Meal food_collector::meal() const {
  return {food_code::meat, 0.2f};
}
FoodFamily::Meal food_collector_apple::meal() const {
  return {food_code::apple, 0.1f};
}
FoodFamily::Meal food_collector_mashroom::meal() const {
  return {food_code::mushroom, 0.1f};
}

void food_collector::reflect(TypeBuilder<food_collector>& t) {
  reflect_kind(t);
}
void food_collector_apple::reflect(TypeBuilder<food_collector_apple>& t) {
  reflect_kind(t);
}
void food_collector_mashroom::reflect(TypeBuilder<food_collector_mashroom>& t) {
  reflect_kind(t);
}

// ---------------------------------------------------------------------------
// Remains

GameManager* pick_drop_eat::manager() {
  return live_hub(*this);
}
Button* pick_drop_eat::eat_button(GameManager& gm) {
  return gm.eat_btn.get();
}
FoodFamily::Meal pick_drop_eat::meal() const {
  return {kNoReport, 0.2f};
}

void pick_drop_eat::start() {
  destory();
}

void pick_drop_eat::destory() {
  waits_.push_back(start_routine(justwait()));
}

Routine pick_drop_eat::justwait() {
  co_await wait_seconds(kRemovalWait);
  // Gone or deactivated remains never get here: the routine ends with them.
  GameManager* gm = manager();
  if (!gm) co_return;
  // Whatever is current now, not necessarily these remains; a carried item
  // stays with the cat, and so do its buttons.
  GameObject* item = gm->EnemyDeathBody.get();
  if (item && carried(*gm, *item)) co_return;
  if (item) item->set_active(false);
  show_button(*this, gm->eat_btn.get(), false, "GameManager.eat_btn");
  show_button(*this, gm->pick_btn.get(), false, "GameManager.pick_btn");
  show_button(*this, gm->drop_btn.get(), false, "GameManager.drop_btn");
}

void pick_drop_eat::cancel_waits() {
  for (RoutineId id : waits_) stop_routine(id);
  waits_.clear();
}

bool pick_drop_eat::before_pick(GameManager& gm) {
  cancel_waits();
  return play_on_cat_model(*this, gm, "DrinkShort");
}

void pick_drop_eat::reflect(TypeBuilder<pick_drop_eat>& t) {
  reflect_family(t);
  t.method("destory", &pick_drop_eat::destory);
}

}  // namespace pq
