/*
 * Runs the cat shop: browsing, buying and choosing a cat by its texture. CurrentObject is the cat
 * on display and indexes three parallel lists: textures, ownership keys and prices. Ownership,
 * coins and the chosen cat live in the store; labels and buttons are refreshed from it. Start must
 * run first, since it marks cat 0 as owned and loads the stored choice; after that the handlers
 * change CurrentObject or the store, while update keeps the browse arrows right for the ends of
 * the list.
 */
#include "game/menus/in_app_purchase.h"

#include "game/core/keys.h"
#include "game/core/progress.h"
#include "game/menus/main_menu.h"
#include "platform/render/material.h"
#include "platform/runtime/config_error.h"
#include "platform/runtime/scene_manager.h"
#include "platform/runtime/world.h"
#include "platform/store/store.h"

namespace pq {

namespace {
constexpr const char* kShopScene = "Inapp";
// The coin balance that Reset writes.
constexpr int32_t kResetBalance = 20000;
}  // namespace

// ---------------------------------------------------------------------------
// Helpers

int32_t InAppPurchase::cats() const {
  // A mismatch is only reported; the count returned is still that of wolftextures. Code that reads
  // the other two lists therefore has to pass valid_cat first.
  if (PlayerKey.size() != wolftextures.size() || TexturePrice.size() != wolftextures.size())
    log_config_error(*this, "wolftextures, PlayerKey and TexturePrice differ in length");
  return static_cast<int32_t>(wolftextures.size());
}

bool InAppPurchase::valid_cat(int32_t index, const char* where) const {
  // The shortest list sets the limit: with 5 textures, 5 keys and 4 prices, index 4 is refused
  // although it has a texture.
  size_t shortest = std::min({wolftextures.size(), PlayerKey.size(), TexturePrice.size()});
  if (index >= 0 && static_cast<size_t>(index) < shortest) return true;
  log_config_error(
      *this, std::string(where) + ": no cat " + std::to_string(index) + " in the shop's lists");
  return false;
}

// Expects an index already checked against wolftextures, as show_cat and CallInStart do. The
// texture is set on material entry 0, not on MainPlayer.
void InAppPurchase::show_texture(int32_t index) {
  if (wolfMaterials.empty()) return log_config_error(*this, "wolfMaterials is empty");
  Material* shared = materials(world()).get(wolfMaterials[0]);
  if (!shared) return log_config_error(*this, "wolfMaterials[0] is no material");
  shared->main_texture = wolftextures[static_cast<size_t>(index)];
}

// Expects an index that passed valid_cat, because TexturePrice is read without a check.
void InAppPurchase::show_price(int32_t index) {
  if (Label* price = PriceText.get())
    price->text = std::to_string(TexturePrice[static_cast<size_t>(index)]);
  else
    log_missing(*this, "PriceText");
}

void InAppPurchase::show_buttons(int32_t index) {
  // Only the stored value 1 counts as owned. One flag drives both buttons, so exactly one of
  // unlock and play is asked to show.
  bool owned = world().store().get_int(PlayerKey[static_cast<size_t>(index)]) == 1;
  set_active_or_log(*this, UnlockButton, !owned, "UnlockButton");
  set_active_or_log(*this, PlayButton, owned, "PlayButton");
}

void InAppPurchase::show_cat() {
  // With a bad index nothing is refreshed, and the previous cat's texture, price and buttons stay
  // on screen.
  if (!valid_cat(CurrentObject, "browsing")) return;
  show_texture(CurrentObject);
  show_price(CurrentObject);
  show_buttons(CurrentObject);
}

void InAppPurchase::show_balance() {
  if (Label* coins = TotalCoinsText.get())
    coins->text = std::to_string(world().store().get_int(keys::TotalMoney));
  else
    log_missing(*this, "TotalCoinsText");
}

// ---------------------------------------------------------------------------
// Hooks

void InAppPurchase::start() {
  show_balance();
  set_active_or_log(*this, MainPlayer, true, "MainPlayer");
  // The cats() test comes first so that an empty shop ends here without a "no cat 0" error.
  if (cats() == 0 || !valid_cat(0, "start")) return;
  show_price(0);
  // The first cat is always owned, even after everything was deleted.
  world().store().set_int(PlayerKey[0], 1);
  set_active_or_log(*this, UnlockButton, false, "UnlockButton");
  // Comes last and puts on the texture of the stored choice, which need not be cat 0.
  CallInStart();
}

// Runs every frame, so the browse handlers needn't touch the arrows. With 5 cats, next is hidden
// at index 4 and prev at index 0.
void InAppPurchase::update() {
  int32_t n = cats();
  if (GameObject* next = next_btn.get())
    next->set_active(CurrentObject + 1 != n);
  else
    log_missing(*this, "next_btn");
  if (GameObject* prev = prev_btn.get())
    prev->set_active(CurrentObject != 0);
  else
    log_missing(*this, "prev_btn");
}

// ---------------------------------------------------------------------------
// Button handlers

void InAppPurchase::NextButton() {
  // Stops at the last cat without wrapping round. With no cats the limit is -1, so index 0 already
  // returns and CurrentObject doesn't move.
  if (CurrentObject >= cats() - 1) return;
  ++CurrentObject;
  show_cat();
}

void InAppPurchase::BackButton() {
  if (CurrentObject <= 0) return;
  --CurrentObject;
  show_cat();
}

void InAppPurchase::f_UnlockButton() {
  if (!valid_cat(CurrentObject, "f_UnlockButton")) return;
  Store& store = world().store();
  int32_t price = TexturePrice[static_cast<size_t>(CurrentObject)];
  // A balance equal to the price is enough: 500 coins buy a cat at 500 and leave 0. With less, the
  // popup opens and neither coins nor ownership change.
  if (store.get_int(keys::TotalMoney) < price) {
    set_active_or_log(*this, WatchVideoPopup, true, "WatchVideoPopup");
    world().log().line("Not Enough Coins");
    return;
  }
  store.set_int(PlayerKey[static_cast<size_t>(CurrentObject)], 1);
  // The buttons are switched directly, giving the same result that show_buttons would now read
  // from the store.
  set_active_or_log(*this, UnlockButton, false, "UnlockButton");
  set_active_or_log(*this, PlayButton, true, "PlayButton");
  store.set_int(keys::TotalMoney, store.get_int(keys::TotalMoney) - price);
  // Must follow the deduction, since the label is read back from the store.
  show_balance();
}

void InAppPurchase::f_PlayButton() {
  if (!valid_cat(CurrentObject, "f_PlayButton")) return;
  Store& store = world().store();
  store.set_int(PlayerKey[static_cast<size_t>(CurrentObject)], 1);
  // The list can still be empty here if start returned before CallInStart sized it; without this
  // the write to entry 0 would be out of range.
  if (SelectedObject.empty()) SelectedObject.resize(1);
  SelectedObject[0] = CurrentObject;
  // The index is saved under two keys; SelectedObject0 is the one CallInStart reads back at the
  // next start.
  store.set_int(keys::SelectedObject0, CurrentObject);
  store.set_int(keys::goto_player, CurrentObject);
  if (MainMenu* menu = MainMenu::Instance.get()) return menu->back_to_main_menu();
  // The shop's own scene has no menu to hand back to: go to the menu scene
  // rather than leave the player stuck there.
  world().scenes().load(kMainMenuScene);
}

void InAppPurchase::ok() {
  // Closed before the canvas checks, so the popup goes away even when MainCanvas or its
  // CanvasGroup is missing.
  set_active_or_log(*this, WatchVideoPopup, false, "WatchVideoPopup");
  Canvas* canvas = MainCanvas.get();
  if (!canvas) return log_missing(*this, "MainCanvas");
  auto* group = canvas->object().get_component<CanvasGroup>();
  if (!group) return log_config_error(*this, "MainCanvas has no CanvasGroup");
  group->set_interactable(true);
}

// Despite the name, no texture changes here: only the buttons and the price are refreshed for
// CurrentObject.
void InAppPurchase::TexturePlayer() {
  if (!valid_cat(CurrentObject, "TexturePlayer")) return;
  show_buttons(CurrentObject);
  show_price(CurrentObject);
}

void InAppPurchase::CallInStart() {
  Store& store = world().store();
  // Guarantees the three slots written below; a longer configured list keeps its extra entries.
  if (SelectedObject.size() < 3) SelectedObject.resize(3);
  SelectedObject[0] = store.get_int(keys::SelectedObject0);
  SelectedObject[1] = store.get_int(keys::SelectedObject1);
  SelectedObject[2] = store.get_int(keys::SelectedObject2);
  int32_t chosen = SelectedObject[0];
  // The stored index may not fit the present list, for example 6 with only 5 textures. Only
  // wolftextures is checked, because show_texture reads neither keys nor prices.
  if (chosen < 0 || static_cast<size_t>(chosen) >= wolftextures.size())
    return log_config_error(*this, "no texture for the chosen cat " + std::to_string(chosen));
  show_texture(chosen);
}

// Sets the coins to 20000 and loads the shop scene; the ownership keys and the stored choice are
// left alone.
void InAppPurchase::Reset() {
  world().store().set_int(keys::TotalMoney, kResetBalance);
  show_balance();
  world().scenes().load(kShopScene);
}

// The pointer is wrapped in an ObjectRef so that it goes through the same helper as the configured
// fields, with a missing one logged as "Target".
void InAppPurchase::ShowTarget(GameObject* Target) {
  set_active_or_log(*this, ObjectRef(Target), true, "Target");
}

void InAppPurchase::HideTarget(GameObject* Target) {
  set_active_or_log(*this, ObjectRef(Target), false, "Target");
}

// ---------------------------------------------------------------------------

void InAppPurchase::reflect(TypeBuilder<InAppPurchase>& t) {
  t.field("MainPlayer", &InAppPurchase::MainPlayer)
      .field("wolftextures", &InAppPurchase::wolftextures)
      .field("wolfMaterials", &InAppPurchase::wolfMaterials)
      .field("next_btn", &InAppPurchase::next_btn)
      .field("prev_btn", &InAppPurchase::prev_btn)
      .field("PlayerKey", &InAppPurchase::PlayerKey)
      .field("TexturePrice", &InAppPurchase::TexturePrice)
      .field("CurrentObject", &InAppPurchase::CurrentObject)
      .field("SelectedObject", &InAppPurchase::SelectedObject)
      .field("PriceText", &InAppPurchase::PriceText)
      .field("TotalCoinsText", &InAppPurchase::TotalCoinsText)
      .field("UnlockButton", &InAppPurchase::UnlockButton)
      .field("PlayButton", &InAppPurchase::PlayButton)
      .field("WatchVideoPopup", &InAppPurchase::WatchVideoPopup)
      .field("MainCanvas", &InAppPurchase::MainCanvas);
  t.method("NextButton", &InAppPurchase::NextButton)
      .method("BackButton", &InAppPurchase::BackButton)
      .method("f_UnlockButton", &InAppPurchase::f_UnlockButton)
      .method("f_PlayButton", &InAppPurchase::f_PlayButton)
      .method("ok", &InAppPurchase::ok)
      .method("TexturePlayer", &InAppPurchase::TexturePlayer)
      .method("CallInStart", &InAppPurchase::CallInStart)
      .method("Reset", &InAppPurchase::Reset)
      .method("ShowTarget", &InAppPurchase::ShowTarget)
      .method("HideTarget", &InAppPurchase::HideTarget);
  t.bound({"NextButton", "BackButton", "f_UnlockButton", "f_PlayButton", "ok", "Reset"});
}

}  // namespace pq
