/*
 * Connects the menu's buttons and labels to the store, the ads and the scene loader. The start
 * hook fills the widgets from stored values and publishes the handoff. After that the switch
 * handlers write to the store, and update polls it every frame to apply the music and sound
 * settings, so the store is the shared state between handlers and display. Panels and dialogs are
 * opened and closed in pairs of handlers that undo one another.
 */
#include "game/menus/main_menu.h"

#include "game/ads/ads_manager.h"
#include "game/core/handoff.h"
#include "game/core/keys.h"
#include "game/core/progress.h"
#include "game/core/settings.h"
#include "platform/audio/audio_source.h"
#include "platform/os/os.h"
#include "platform/runtime/config_error.h"
#include "platform/runtime/scene_manager.h"
#include "platform/runtime/world.h"
#include "platform/store/store.h"

namespace pq {

namespace {
constexpr const char* kLoadingScene = "Loading";
constexpr const char* kShopScene = "Inapp";
constexpr const char* kMusicTag = "music";
constexpr float kClickVolume = 0.5f;
}  // namespace

// ---------------------------------------------------------------------------
// Helpers

MenuHandoff& MainMenu::handoff() const {
  // The service is created on first use, so callers get a reference and need no null test.
  if (MenuHandoff* h = world().find_service<MenuHandoff>()) return *h;
  return world().emplace_service<MenuHandoff>();
}

void MainMenu::set_canvas_interactable(bool on) {
  Canvas* canvas = MainCanvas.get();
  if (!canvas) return log_missing(*this, "MainCanvas");
  // The switch acts on the CanvasGroup sitting on MainCanvas's own object. If either is missing,
  // the problem is logged and nothing changes.
  auto* group = canvas->object().get_component<CanvasGroup>();
  if (!group) return log_config_error(*this, "MainCanvas has no CanvasGroup");
  group->set_interactable(on);
}

void MainMenu::follow_flag(int32_t flag, const ObjectRef& on, const char* on_field,
                           const ObjectRef& off, const char* off_field) {
  // The stored music and sound flags are inverted: 0 is on and 1 is off. With Music at 1,
  // music_on_btn appears, offering to turn it back on, and music_off_btn is hidden.
  if (flag != 0 && flag != 1) return;
  set_active_or_log(*this, on, flag == 1, on_field);
  set_active_or_log(*this, off, flag == 0, off_field);
}

// ---------------------------------------------------------------------------
// Hooks

void MainMenu::start() {
  Store& store = world().store();
  drop_value = store.get_int(keys::ddvalue);
  if (Dropdown* list = graphics_list.get())
    list->set_selected(drop_value);
  else
    log_missing(*this, "graphics_list");
  Instance = Ref<MainMenu>(this);
  // These are first values. PlayLevel overwrites drop_value with the final choice, and update
  // replaces BackgroundMusic if it has to search for the object.
  MenuHandoff& out = handoff();
  out.drop_value = drop_value;
  out.BackgroundMusic = BackgroundMusic;

  if (Label* level = cat_level.get())
    level->text = std::to_string(store.get_int(keys::currunt_lvl));
  else
    log_missing(*this, "cat_level");
  world().time().set_time_scale(1.0f);
  set_active_or_log(*this, BackCamera, true, "BackCamera");
  follow_flag(store.get_int(keys::Music), music_on_btn, "music_on_btn", music_off_btn,
              "music_off_btn");
  follow_flag(store.get_int(keys::Sound), sound_on_btn, "sound_on_btn", sound_off_btn,
              "sound_off_btn");
}

void MainMenu::update() {
  Store& store = world().store();
  // Read from the store every frame, so a change in coins shows without anyone notifying the menu.
  if (Label* coins = TotalCoinsText.get())
    coins->text = std::to_string(store.get_int(keys::TotalMoney));
  else
    log_missing(*this, "TotalCoinsText");

  if (world().input().key(Key::Escape)) {
    if (Image* dialog = ExitCanvas.get()) {
      // The key is polled as held, not as a fresh press. Without this test, holding Escape would
      // replay the click and ask for the banner again on every frame.
      if (!dialog->object().active_self()) ShowExitCanvas();
    } else {
      log_missing(*this, "ExitCanvas");
    }
  }

  // Repeated on each frame that starts with the field empty. The handoff is renewed in the same
  // step, because start may have copied an empty reference into it.
  if (!BackgroundMusic) {
    BackgroundMusic = ObjectRef(world().find_with_tag(kMusicTag));
    handoff().BackgroundMusic = BackgroundMusic;
  }
  // OnMusic and OffMusic just write the store; this is where the setting reaches the audio source.
  // A value other than 0 or 1 leaves the source as it is.
  int32_t music = store.get_int(keys::Music);
  if (GameObject* bg = BackgroundMusic.get()) {
    auto* source = bg->get_component<AudioSource>();
    if (!source)
      log_config_error(*this, "BackgroundMusic has no AudioSource");
    else if (music == 1)
      source->set_enabled(false);
    else if (music == 0)
      source->set_enabled(true);
  } else {
    log_config_error(*this, "no object tagged \"music\"; the music setting has nothing to switch");
  }

  // Picks up what OnSound and OffSound wrote, so those handlers need not touch the buttons
  // themselves.
  follow_flag(store.get_int(keys::Sound), sound_on_btn, "sound_on_btn", sound_off_btn,
              "sound_off_btn");
}

// ---------------------------------------------------------------------------
// Button handlers

void MainMenu::ButtonClickSound() {
  // The setting is checked here once, which lets the handlers call this unconditionally.
  if (!sound_on(world())) return;
  auto* source = object().get_component<AudioSource>();
  if (!source) return log_config_error(*this, "no AudioSource on the menu's object");
  source->play_one_shot(ButonClick, kClickVolume);
}

void MainMenu::PlayLevel() {
  ButtonClickSound();
  // If the list is missing, drop_value keeps what start read from the store, and that value is
  // passed on.
  if (Dropdown* list = graphics_list.get())
    drop_value = list->selected();
  else
    log_missing(*this, "graphics_list");
  // The choice goes to two places before the scene change: the handoff serves the gameplay scene,
  // and the store lets start select the same entry next time.
  handoff().drop_value = drop_value;
  world().store().set_int(keys::ddvalue, drop_value);
  world().scenes().load(kLoadingScene);
}

// Swaps panels inside the menu scene, unlike f_SkinPanel, which leaves for another scene.
void MainMenu::Shop() {
  ButtonClickSound();
  if (AdsManager* ads = ads_for(*this)) ads->GameStart();
  set_active_or_log(*this, main_screen_btn, false, "main_screen_btn");
  set_active_or_log(*this, shop_btn, true, "shop_btn");
  // Each offer appears just while its stored value is 0, so one whose value has been set to
  // something else stays hidden.
  if (world().store().get_int(keys::inapp_mate) == 0)
    set_active_or_log(*this, mate_canvas, true, "mate_canvas");
  if (world().store().get_int(keys::Kid_unlock) == 0)
    set_active_or_log(*this, kid1_canvas, true, "kid1_canvas");
}

// Reverses Shop. Both offer canvases are hidden without reading the store, since hiding one that
// was not shown changes nothing.
void MainMenu::back_to_main_menu() {
  ButtonClickSound();
  set_active_or_log(*this, main_screen_btn, true, "main_screen_btn");
  set_active_or_log(*this, shop_btn, false, "shop_btn");
  set_active_or_log(*this, mate_canvas, false, "mate_canvas");
  set_active_or_log(*this, kid1_canvas, false, "kid1_canvas");
}

void MainMenu::f_SkinPanel() {
  // Loads the shop scene directly, without passing through the loading scene as PlayLevel does.
  world().scenes().load(kShopScene);
}

// Reached from a button or from Escape in update. The main canvas stops taking input while the
// dialog is up, so NOExit has to undo all three steps: banner, dialog and input.
void MainMenu::ShowExitCanvas() {
  ButtonClickSound();
  if (AdsManager* ads = ads_for(*this)) ads->ShowRectangleBanner();
  set_active_or_log(*this, ExitCanvas, true, "ExitCanvas");
  set_canvas_interactable(false);
}

void MainMenu::NOExit() {
  ButtonClickSound();
  if (AdsManager* ads = ads_for(*this)) ads->HideRectangleBanner();
  set_active_or_log(*this, ExitCanvas, false, "ExitCanvas");
  set_canvas_interactable(true);
}

void MainMenu::YesExit() {
  ButtonClickSound();
  os(world()).quit();
}

void MainMenu::RateUS() {
  ButtonClickSound();
  if (AdsManager* ads = ads_for(*this)) ads->RateUs();
}

// Hides the popup, whatever the name suggests.
void MainMenu::Notavailablepopup() {
  set_active_or_log(*this, NotAvailablePopup, false, "NotAvailablePopup");
}

// Opens the panel given by the caller and ties the banner to it; HideTarget takes both away.
// Unlike the exit dialog, this leaves the main canvas interactable.
void MainMenu::ShowTarget(GameObject* Target) {
  ButtonClickSound();
  if (AdsManager* ads = ads_for(*this)) ads->ShowRectangleBanner();
  set_active_or_log(*this, ObjectRef(Target), true, "Target");
}

void MainMenu::HideTarget(GameObject* Target) {
  ButtonClickSound();
  if (AdsManager* ads = ads_for(*this)) ads->HideRectangleBanner();
  set_active_or_log(*this, ObjectRef(Target), false, "Target");
}

void MainMenu::OnMusic() {
  ButtonClickSound();
  // 0 means on. The audio source itself follows when update next reads the store.
  world().store().set_int(keys::Music, 0);
}

void MainMenu::OffMusic() {
  world().store().set_int(keys::Music, 1);
}

void MainMenu::OnSound() {
  ButtonClickSound();
  world().store().set_int(keys::Sound, 0);
}

void MainMenu::OffSound() {
  world().store().set_int(keys::Sound, 1);
}

// This and its counterpart expose the private canvas switch under names that reflect can register.
void MainMenu::CanvasIntrectableON() {
  set_canvas_interactable(true);
}

void MainMenu::CanvasIntrectableOF() {
  set_canvas_interactable(false);
}

// Wipes through delete_everything, and is a separate operation from reset_progress below, which
// also needs the scene manager.
void MainMenu::Reset() {
  ButtonClickSound();
  delete_everything(world().store());
}

void MainMenu::reset_progress() {
  // The pq:: qualifier is required: inside the class, the plain name finds this member, which
  // takes no arguments, and hides the free function.
  pq::reset_progress(world().store(), world().scenes());
}

// ---------------------------------------------------------------------------

void MainMenu::reflect(TypeBuilder<MainMenu>& t) {
  // Fields are registered by string, so renaming a member means checking its name here too.
  t.field("MainCanvas", &MainMenu::MainCanvas)
      .field("ExitCanvas", &MainMenu::ExitCanvas)
      .field("ButonClick", &MainMenu::ButonClick)
      .field("NotAvailablePopup", &MainMenu::NotAvailablePopup)
      .field("TotalCoinsText", &MainMenu::TotalCoinsText)
      .field("cat_level", &MainMenu::cat_level)
      .field("BackgroundMusic", &MainMenu::BackgroundMusic)
      .field("BackCamera", &MainMenu::BackCamera)
      .field("main_screen_btn", &MainMenu::main_screen_btn)
      .field("shop_btn", &MainMenu::shop_btn)
      .field("mate_canvas", &MainMenu::mate_canvas)
      .field("kid1_canvas", &MainMenu::kid1_canvas)
      .field("graphics_list", &MainMenu::graphics_list)
      .field("drop_value", &MainMenu::drop_value)
      .field("music_on_btn", &MainMenu::music_on_btn)
      .field("music_off_btn", &MainMenu::music_off_btn)
      .field("sound_on_btn", &MainMenu::sound_on_btn)
      .field("sound_off_btn", &MainMenu::sound_off_btn);
  t.method("ButtonClickSound", &MainMenu::ButtonClickSound)
      .method("PlayLevel", &MainMenu::PlayLevel)
      .method("Shop", &MainMenu::Shop)
      .method("back_to_main_menu", &MainMenu::back_to_main_menu)
      .method("f_SkinPanel", &MainMenu::f_SkinPanel)
      .method("ShowExitCanvas", &MainMenu::ShowExitCanvas)
      .method("NOExit", &MainMenu::NOExit)
      .method("YesExit", &MainMenu::YesExit)
      .method("RateUS", &MainMenu::RateUS)
      .method("Notavailablepopup", &MainMenu::Notavailablepopup)
      .method("ShowTarget", &MainMenu::ShowTarget)
      .method("HideTarget", &MainMenu::HideTarget)
      .method("OnMusic", &MainMenu::OnMusic)
      .method("OffMusic", &MainMenu::OffMusic)
      .method("OnSound", &MainMenu::OnSound)
      .method("OffSound", &MainMenu::OffSound)
      .method("CanvasIntrectableON", &MainMenu::CanvasIntrectableON)
      .method("CanvasIntrectableOF", &MainMenu::CanvasIntrectableOF)
      .method("Reset", &MainMenu::Reset)
      .method("reset_progress", &MainMenu::reset_progress);
  // A subset of the methods registered above. ButtonClickSound, CanvasIntrectableON,
  // CanvasIntrectableOF and Reset are left out.
  t.bound({"PlayLevel", "Shop", "back_to_main_menu", "f_SkinPanel", "ShowExitCanvas", "NOExit", "YesExit", "RateUS",
           "Notavailablepopup", "ShowTarget", "HideTarget", "OnMusic", "OffMusic", "OnSound", "OffSound",
           "reset_progress"});
}

}  // namespace pq
