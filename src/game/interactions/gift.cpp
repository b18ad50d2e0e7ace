/*
 * Takes a gift from pickup to delivery through trigger callbacks and button handlers. Contact with
 * the cat shows the pick button; Pick attaches the gift beside Gift_face, shows Destination and
 * turns the guidance arrow to it. Delivery zones write the static flag gift_pick_drop::pick, and
 * Drop reads that flag before it puts the gift down, reports to the quest and schedules the
 * removal. Both handlers look up what they depend on before they change the scene. The house zone
 * is separate and only switches two object lists.
 */
#include "game/interactions/gift.h"

#include <string>

#include "game/interactions/hub_access.h"
#include "game/quest/arow.h"
#include "game/quest/quest_game.h"
#include "game/scene/game_manager.h"
#include "platform/runtime/config_error.h"
#include "platform/runtime/world.h"

namespace pq {

// ---------------------------------------------------------------------------
// The gift

void gift_pick_drop::on_trigger_stay(GameObject& other) {
  if (other.compare_tag("Player")) set_object_active(*this, pic_btn.get(), true, "pic_btn");
}

// The collider that left is not checked, so one that isn't the cat hides the button too; while the
// cat is still inside, its next stay contact shows it again.
void gift_pick_drop::on_trigger_exit(GameObject&) {
  set_object_active(*this, pic_btn.get(), false, "pic_btn");
}

void gift_pick_drop::Pick() {
  GameManager* gm = live_hub(*this);
  if (!gm) return;
  GameObject* face = Gift_face.get();
  if (!face) return log_config_error(*this, "Gift_face is not set");
  // The rest is display and guidance: each step skips on its own, so the
  // joystick always comes back.
  play_on_cat_model(*this, *gm, "DrinkShort");
  set_object_active(*this, pic_btn.get(), false, "pic_btn");
  object().set_position(face->position());
  // The gift becomes a sibling of Gift_face, not its child, so it follows whatever that parent
  // follows.
  object().set_parent(face->parent(), true);  // travels with the cat
  set_object_active(*this, drop_btn.get(), true, "drop_btn");
  gm->HideGameGUI();
  set_object_active(*this, Destination.get(), true, "Destination");
  if (arow* arrow = arow::Instance.get()) arrow->target = Destination;
  else log_config_error(*this, "no guidance arrow (arow) in the scene");
  // The call is made by name, so the string has to match the name given in reflect; it undoes
  // HideGameGUI after 2 seconds.
  invoke("ShowGameGUI", kJoystickBack);
}

// Manager, cat and quest are all resolved before the first change, so a failed lookup leaves the
// gift carried and the drop button up for another try.
void gift_pick_drop::Drop() {
  if (!pick) return;  // outside every delivery zone: stays carried, drop button up
  GameManager* gm = live_hub(*this);
  if (!gm) return;
  GameObject* cat = gm->Player.get();
  if (!cat) return log_config_error(*this, "GameManager.Player is not set");
  QuestGame* quest = hub_quest(*this, *gm);
  if (!quest) return;
  set_object_active(*this, drop_btn.get(), false, "drop_btn");
  show_button(*this, gm->drop_btn.get(), false, "GameManager.drop_btn");
  object().set_position(cat->position());
  // Now a sibling of the cat, so the cat's own movement no longer carries it.
  object().set_parent(cat->parent(), true);
  quest->RemaningGift();
  if (QuestGame* live = QuestGame::instance.get())
    set_object_active(*this, live->Arrow.get(), false, "QuestGame.Arrow");
  else
    log_config_error(*this, "no live QuestGame");
  // The delivered gift stays where it was put for 3 seconds before it goes.
  world().destroy(&object(), kDeliveredLifetime);
}

void gift_pick_drop::ShowGameGUI() {
  if (GameManager* gm = live_hub(*this)) gm->ShowGameGUI();
}

void gift_pick_drop::reflect(TypeBuilder<gift_pick_drop>& t) {
  t.field("Gift_face", &gift_pick_drop::Gift_face)
      .field("pic_btn", &gift_pick_drop::pic_btn)
      .field("drop_btn", &gift_pick_drop::drop_btn)
      .field("Destination", &gift_pick_drop::Destination);
  t.method("Pick", &gift_pick_drop::Pick)
      .method("Drop", &gift_pick_drop::Drop)
      .method("ShowGameGUI", &gift_pick_drop::ShowGameGUI);
}

// ---------------------------------------------------------------------------
// Zones

void for_pick_true::on_trigger_stay(GameObject& other) {
  if (!other.compare_tag("Player")) return;
  gift_pick_drop::pick = true;
  world().log().line("collide");
}

// Any collider leaving clears it; the cat's next stay sets it again.
void for_pick_true::on_trigger_exit(GameObject&) {
  gift_pick_drop::pick = false;
}

bool switch_objects(const Component& owner, const std::vector<ObjectRef>& on, const char* on_field,
                    const std::vector<ObjectRef>& off, const char* off_field) {
  auto set_all = [&](const std::vector<ObjectRef>& list, const char* field, bool active) {
    for (size_t i = 0; i < list.size(); ++i) {
      std::string name = std::string(field) + " entry " + std::to_string(i);
      if (!set_object_active(owner, list[i].get(), active, name.c_str())) return false;
    }
    return true;
  };
  // The && keeps the order and the early stop: if entry 1 of three in `on` is missing, entry 0 is
  // already active, "Onobjects entry 1" is logged for a house, and entry 2 and the whole `off`
  // list stay untouched.
  return set_all(on, on_field, true) && set_all(off, off_field, false);
}

void house_object::on_trigger_enter(GameObject& other) {
  if (other.compare_tag("Player"))
    switch_objects(*this, Onobjects, "Onobjects", Offobjects, "Offobjects");
}

void house_object::reflect(TypeBuilder<house_object>& t) {
  t.field("Onobjects", &house_object::Onobjects).field("Offobjects", &house_object::Offobjects);
}

}  // namespace pq
