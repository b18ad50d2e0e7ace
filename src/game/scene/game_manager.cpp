/*
 * Runs the scene's interface: the money and countdown labels, the on-screen controls, the pop-up
 * boxes, the click sound and the settings buttons. start() loads the quest number and the money
 * from the store and hides the controls; InfoOK() closes the info box and brings them back. The
 * music and sound operations write their choice to the store, and update() reads it every frame
 * and switches the music source and the buttons to match. When the countdown runs out, update()
 * hands over to the TriggerScript on the same object. Missing references are mostly logged and
 * their step skipped.
 */
#include "game/scene/game_manager.h"

#include <cmath>

#include "game/core/handoff.h"
#include "game/core/keys.h"
#include "game/core/progress.h"
#include "game/core/settings.h"
#include "game/quest/quest_game.h"
#include "game/quest/trigger_script.h"
#include "platform/runtime/config_error.h"
#include "platform/runtime/scene_manager.h"
#include "platform/runtime/world.h"
#include "platform/store/store.h"

namespace pq {

namespace {
constexpr const char* kMainScene = "MainScene";
constexpr const char* kLevelSelector = "LevelSelector";
constexpr float kClickVolume = 0.5f;
constexpr float kFailedBoxDelay = 3.0f;
constexpr int32_t kSuccessBonus = 200;
}  // namespace

// ---------------------------------------------------------------------------
// Helpers

void GameManager::set_active(const ObjectRef& o, bool active, const char* field) {
  // An empty reference is logged under its field name and nothing else happens, so callers need no
  // check of their own.
  if (GameObject* g = o.get()) g->set_active(active);
  else log_missing(*this, field);
}

template <class T>
void GameManager::set_active(const Ref<T>& c, bool active, const char* field) {
  // Switches the whole object that holds the component, not the component's own enabled flag.
  if (T* comp = c.get()) comp->object().set_active(active);
  else log_missing(*this, field);
}

// Covers both a list that is too short and an empty entry. The index is part of the log key, so
// each missing button gets its own message.
void GameManager::control_button(size_t index, bool active) {
  if (index < CfppButtons.size() && CfppButtons[index]) {
    CfppButtons[index]->set_active(active);
    return;
  }
  world().log().once("GameManager.CfppButtons." + std::to_string(index),
                     "GameManager (" + object().path() + "): CfppButtons has no entry " + std::to_string(index));
}

// Returns null in a world without ad placements, so every caller tests the result and carries on
// without ads.
AdRequests* GameManager::ads() const {
  AdRequests* a = world().find_service<AdRequests>();
  if (!a) world().log().once("GameManager.ads", "GameManager: no ad placements in this world");
  return a;
}

// ---------------------------------------------------------------------------
// Hooks

void GameManager::awake() { Instance = Ref<GameManager>(this); }

void GameManager::on_destroy() {
  // Clears Instance only while it still points here; if another manager has already run awake(),
  // its registration must survive this one's destruction.
  if (Instance.get() == this) Instance = nullptr;
}

void GameManager::start() {
  // TimeStopWait() can leave the time scale at 0, so the scene sets it back to normal speed.
  world().time().set_time_scale(1.0f);
  ID = world().store().get_int(keys::curr_quest);
  HideCanvas();
  // T_Score is the running balance that update() displays; from here on it is separate from the
  // stored one, so code that changes money has to keep both in step.
  T_Score = world().store().get_int(keys::TotalMoney);

  // The shadow setup must stay last in start(): a missing menu or light returns early, and
  // anything placed after it would be skipped too.
  MenuHandoff* menu = world().find_service<MenuHandoff>();
  if (!menu) {
    world().log().once("GameManager.menu", "GameManager: no main menu has run; shadows stay as configured");
    return;
  }
  GameObject* light_object = Direc_light.get();
  Light* light = light_object ? light_object->get_component<Light>() : nullptr;
  if (!light) {
    world().log().once("GameManager.Direc_light", "GameManager (" + object().path() + "): Direc_light has no light");
    return;
  }
  // The menu's choice is 0 for no shadows, 1 for soft and 2 for hard; another value keeps the
  // light as configured.
  if (menu->drop_value == 1) light->shadows = ShadowMode::Soft;
  else if (menu->drop_value == 2) light->shadows = ShadowMode::Hard;
  else if (menu->drop_value == 0) light->shadows = ShadowMode::None;
}

void GameManager::update() {
  // Each step runs on its own: a missing piece skips its step only, so the
  // countdown and the sound and music buttons never freeze.
  Store& store = world().store();
  if (CoinsText) CoinsText->text = std::to_string(T_Score);
  else log_missing(*this, "CoinsText");

  if (TimeBool) {
    // The test comes before the subtraction, so expiry is noticed one frame after the value
    // reaches zero or less. With 0.01 left and a frame of 0.02, the value becomes -0.01 and the
    // label reads 0; the next frame runs the expiry steps and subtracts one last time.
    if (TimeCount <= 0.0f) {
      // Clearing the flag makes the expiry steps run once per countdown. Starting another needs a
      // positive TimeCount along with TimeBool, or it expires on the next update().
      TimeBool = false;
      if (Player) Player->set_tag("Untagged");
      else log_missing(*this, "Player");
      if (auto* trigger = object().get_component<TriggerScript>()) trigger->StayinParking();
      else log_missing(*this, "TriggerScript on the manager's object");
    }
    TimeCount -= world().time().delta_time();
    // Whole seconds, halves to the even neighbour (the default rounding mode).
    if (Label* label = TimerText ? TimerText->get_component<Label>() : nullptr)
      label->text = std::to_string(static_cast<long>(std::nearbyint(TimeCount)));
    else
      log_missing(*this, "TimerText");
  }

  // For music and sound alike, 0 in the store means on and 1 means off. Another value leaves the
  // source and the buttons as they are.
  int32_t music = store.get_int(keys::Music);
  // Without a menu there is no music source to switch; start() has already logged that, so this
  // step stays silent.
  if (MenuHandoff* menu = world().find_service<MenuHandoff>()) {
    AudioSource* bg = menu->BackgroundMusic ? menu->BackgroundMusic->get_component<AudioSource>() : nullptr;
    if (bg && music == 1) bg->set_enabled(false);
    else if (bg && music == 0) bg->set_enabled(true);
  }

  int32_t sound = store.get_int(keys::Sound);
  // The visible button is the one for the opposite state: with 1 stored, sound_on_btn shows. Once
  // OnSound() writes 0, the next update() swaps the pair.
  if (sound == 1) {
    set_active(sound_on_btn, true, "sound_on_btn");
    set_active(sound_off_btn, false, "sound_off_btn");
  } else if (sound == 0) {
    set_active(sound_on_btn, false, "sound_on_btn");
    set_active(sound_off_btn, true, "sound_off_btn");
  }
  if (music == 1) {
    set_active(Music_on_btn, true, "Music_on_btn");
    set_active(Music_off_btn, false, "Music_off_btn");
  } else if (music == 0) {
    set_active(Music_on_btn, false, "Music_on_btn");
    set_active(Music_off_btn, true, "Music_off_btn");
  }
}

// ---------------------------------------------------------------------------
// Operations

AudioSource* GameManager::own_source() {
  auto* source = object().get_component<AudioSource>();
  if (!source) log_missing(*this, "AudioSource on the manager's object");
  return source;
}

void GameManager::ButtonClickSound() {
  // The setting is tested before the source is looked up, so a muted game doesn't log a missing
  // AudioSource.
  if (!sound_on(world())) return;
  if (AudioSource* source = own_source()) source->play_one_shot(ButtonSound, kClickVolume);
}

void GameManager::HideCanvas() {
  set_active(ButonsCanvas, false, "ButonsCanvas");
  set_active(Joystick, false, "Joystick");
  // Covers the three indexes used in this code; ShowCanvas() restores 0 and 2, and InfoOK()
  // restores 1.
  for (size_t i = 0; i < 3; ++i) control_button(i, false);
}

void GameManager::ShowCanvas() {
  set_active(ButonsCanvas, true, "ButonsCanvas");
  if (!Player) return log_missing(*this, "Player");
  // The canvas comes back in either case, but the joystick and buttons 0 and 2 only while the cat
  // is active. Button 1 is left alone here because InfoOK() turns it on after the task panel.
  if (Player->active_in_hierarchy()) {
    set_active(Joystick, true, "Joystick");
    control_button(0, true);
    control_button(2, true);
  }
}

void GameManager::HideGameGUI() { set_active(Joystick, false, "Joystick"); }

void GameManager::ShowGameGUI() { set_active(Joystick, true, "Joystick"); }

void GameManager::ShowFailedBox() {
  if (sound_on(world()))
    if (AudioSource* source = own_source()) source->play_one_shot(FailSound, 1.0f);
  // Only the sound depends on the setting; the box follows after the delay either way. The method
  // is named by a string, so renaming FailedBox1 means changing this call and its entry in
  // reflect().
  invoke("FailedBox1", kFailedBoxDelay);
}

void GameManager::FailedBox1() {
  set_active(BackPoppImage, true, "BackPoppImage");
  set_active(FailedBox, true, "FailedBox");
  HideCanvas();
}

void GameManager::ShowSuccessBox() {
  set_active(BackPoppImage, true, "BackPoppImage");
  set_active(SuccessBox, true, "SuccessBox");
  HideCanvas();
  // The bonus goes on the stored balance and into the running one, so the
  // next coin (which writes T_Score + 10) keeps it.
  int32_t balance = world().store().get_int(keys::TotalMoney) + kSuccessBonus;
  // Both balances end up equal: with 300 stored, the store and T_Score become 500, whatever
  // T_Score held before.
  world().store().set_int(keys::TotalMoney, balance);
  T_Score = balance;
}

void GameManager::InfoOK() {
  world().time().set_time_scale(1.0f);
  ButtonClickSound();
  world().log().line(std::to_string(ID));
  // Asks for the advertisement on odd quest numbers only: 3 does, 4 does not. A negative odd
  // number gives -1 and does not either.
  if (ID % 2 == 1)
    if (AdRequests* a = ads()) a->Advertisement1();
  HideInfoBox();
  ShowCanvas();
  // The info box is closed and the controls are back before this lookup, so a missing QuestGame
  // costs only the task panel and button 1.
  auto* quest = object().get_component<QuestGame>();
  if (!quest) return log_missing(*this, "QuestGame on the manager's object");
  quest->Task_panel_on();
  control_button(1, true);
}

void GameManager::HideInfoBox() {
  set_active(InfoBox, false, "InfoBox");
  set_active(BackPoppImage, false, "BackPoppImage");
}

void GameManager::Pause() {
  ButtonClickSound();
  // Shows the box and hides the controls but does not touch the time scale.
  set_active(BackPoppImage, true, "BackPoppImage");
  set_active(PauseBox, true, "PauseBox");
  HideCanvas();
}

void GameManager::SkipWindow() {
  // An empty FailedBox is passed over without a log entry, since this window can open without a
  // failure. BackPoppImage keeps its current state.
  if (FailedBox && FailedBox->enabled()) FailedBox->object().set_active(false);
  set_active(SkipBox, true, "SkipBox");
  HideCanvas();
}

void GameManager::ShowRateUs() {
  set_active(RateBox, true, "RateBox");
  HideCanvas();
}

void GameManager::FadeImageFalse() { set_active(FadeImage, false, "FadeImage"); }

void GameManager::OffPlayerCanvas() {
  // The bar is found by position: the player's second child is the canvas, and the image sits on
  // the first child of that canvas's first child. Reordering these objects in the scene breaks the
  // lookup.
  GameObject* canvas = Player ? Player->child(1) : nullptr;
  if (!canvas) return log_missing(*this, "Player's second child");
  // The canvas is hidden before the image is looked up, so it goes away even when the bar is
  // missing.
  canvas->set_active(false);
  GameObject* first = canvas->child(0);
  GameObject* bar = first ? first->child(0) : nullptr;
  Image* image = bar ? bar->get_component<Image>() : nullptr;
  if (!image) return log_missing(*this, "image under the cat's canvas");
  image->set_fill_amount(0.0f);
}

void GameManager::ShowTarget(GameObject* Target) {
  ButtonClickSound();
  if (AdRequests* a = ads()) a->ShowRectangleBanner();
  // Wrapping the raw pointer in a reference sends a null Target through the logging branch of
  // set_active().
  set_active(ObjectRef(Target), true, "Target");
}

void GameManager::HideTarget(GameObject* Target) {
  ButtonClickSound();
  if (AdRequests* a = ads()) a->HideRectangleBanner();
  set_active(ObjectRef(Target), false, "Target");
}

void GameManager::Home() {
  ButtonClickSound();
  world().scenes().load(kMainMenuScene);
}

void GameManager::Restart() {
  if (AdRequests* a = ads()) a->Restart();
  ButtonClickSound();
  set_active(BackPoppImage, false, "BackPoppImage");
  world().scenes().load(kMainScene);
}

void GameManager::SuccessNext() { world().scenes().load(kLevelSelector); }

void GameManager::reset_progress() {
  // The pq:: prefix is needed: inside this method the plain name would find the member function
  // instead. The callback also ends random mode on the live QuestGame, if there is one.
  pq::reset_progress(world().store(), world().scenes(), [] {
    if (QuestGame* quest = QuestGame::instance.get()) quest->Now_Random = false;
  });
}

void GameManager::OnMusic() {
  ButtonClickSound();
  world().store().set_int(keys::Music, 0);
}

void GameManager::OffMusic() { world().store().set_int(keys::Music, 1); }

void GameManager::OnSound() {
  ButtonClickSound();
  world().store().set_int(keys::Sound, 0);
}

void GameManager::OffSound() { world().store().set_int(keys::Sound, 1); }

Routine GameManager::StartOk() { co_await wait_seconds(2.0f); }

Routine GameManager::TimeStopWait(float sec) {
  // The wait comes first, so the game keeps running for sec seconds before it freezes.
  co_await wait_seconds(sec);
  world().time().set_time_scale(0.0f);
}

Routine GameManager::TimeStartWait() {
  co_await wait_seconds(1.0f);
  world().time().set_time_scale(1.0f);
}

// ---------------------------------------------------------------------------

void GameManager::reflect(TypeBuilder<GameManager>& t) {
  // The strings are the names by which fields are looked up from outside the code, so renaming a
  // member must leave its string alone unless the data changes too.
  t.field("droppoint", &GameManager::droppoint)
      .field("pickpoint", &GameManager::pickpoint)
      .field("eat_btn", &GameManager::eat_btn)
      .field("pick_btn", &GameManager::pick_btn)
      .field("drop_btn", &GameManager::drop_btn)
      .field("sound_on_btn", &GameManager::sound_on_btn)
      .field("sound_off_btn", &GameManager::sound_off_btn)
      .field("Music_on_btn", &GameManager::Music_on_btn)
      .field("Music_off_btn", &GameManager::Music_off_btn)
      .field("coin_no_of_position", &GameManager::coin_no_of_position)
      .field("coin_Currunt_pos", &GameManager::coin_Currunt_pos)
      .field("exp_bar", &GameManager::exp_bar)
      .field("T_Score", &GameManager::T_Score)
      .field("TimeCount", &GameManager::TimeCount)
      .field("TimeBool", &GameManager::TimeBool)
      .field("CfppButtons", &GameManager::CfppButtons)
      .field("Player", &GameManager::Player)
      .field("Mate", &GameManager::Mate)
      .field("PlayerKid1", &GameManager::PlayerKid1)
      .field("PlayerKid2", &GameManager::PlayerKid2)
      .field("PlayerKid3", &GameManager::PlayerKid3)
      .field("Joystick", &GameManager::Joystick)
      .field("EnemyDeathBody", &GameManager::EnemyDeathBody)
      .field("DeathBodyObject", &GameManager::DeathBodyObject)
      .field("Direc_light", &GameManager::Direc_light)
      .field("MainCamera", &GameManager::MainCamera)
      .field("SuccessBox", &GameManager::SuccessBox)
      .field("FailedBox", &GameManager::FailedBox)
      .field("PauseBox", &GameManager::PauseBox)
      .field("SkipBox", &GameManager::SkipBox)
      .field("RateBox", &GameManager::RateBox)
      .field("InfoBox", &GameManager::InfoBox)
      .field("FadeImage", &GameManager::FadeImage)
      .field("BackPoppImage", &GameManager::BackPoppImage)
      .field("CoinsText", &GameManager::CoinsText)
      .field("ButonsCanvas", &GameManager::ButonsCanvas)
      .field("TimerText", &GameManager::TimerText)
      .field("ActionButton", &GameManager::ActionButton)
      .field("ButtonSound", &GameManager::ButtonSound)
      .field("SuccessSound", &GameManager::SuccessSound)
      .field("FailSound", &GameManager::FailSound)
      .field("cat_eat", &GameManager::cat_eat)
      .field("cat_drink", &GameManager::cat_drink)
      .field("coin", &GameManager::coin)
      .field("health_pick", &GameManager::health_pick)
      .field("PlayerEatAnim", &GameManager::PlayerEatAnim);
  // FailedBox1 is listed although no button is bound to it, because ShowFailedBox() invokes it by
  // name.
  t.method("ButtonClickSound", &GameManager::ButtonClickSound)
      .method("HideCanvas", &GameManager::HideCanvas)
      .method("ShowCanvas", &GameManager::ShowCanvas)
      .method("HideGameGUI", &GameManager::HideGameGUI)
      .method("ShowGameGUI", &GameManager::ShowGameGUI)
      .method("ShowFailedBox", &GameManager::ShowFailedBox)
      .method("FailedBox1", &GameManager::FailedBox1)
      .method("ShowSuccessBox", &GameManager::ShowSuccessBox)
      .method("InfoOK", &GameManager::InfoOK)
      .method("HideInfoBox", &GameManager::HideInfoBox)
      .method("Pause", &GameManager::Pause)
      .method("SkipWindow", &GameManager::SkipWindow)
      .method("ShowRateUs", &GameManager::ShowRateUs)
      .method("FadeImageFalse", &GameManager::FadeImageFalse)
      .method("OffPlayerCanvas", &GameManager::OffPlayerCanvas)
      .method("ShowTarget", &GameManager::ShowTarget)
      .method("HideTarget", &GameManager::HideTarget)
      .method("Home", &GameManager::Home)
      .method("Restart", &GameManager::Restart)
      .method("SuccessNext", &GameManager::SuccessNext)
      .method("reset_progress", &GameManager::reset_progress)
      .method("OnMusic", &GameManager::OnMusic)
      .method("OffMusic", &GameManager::OffMusic)
      .method("OnSound", &GameManager::OnSound)
      .method("OffSound", &GameManager::OffSound);
  // The operations the scene's buttons call (with or without the click).
  t.bound({"InfoOK", "ShowSuccessBox", "Pause", "SkipWindow", "ShowRateUs", "FadeImageFalse", "ShowTarget",
           "HideTarget", "Home", "Restart", "SuccessNext", "reset_progress", "OnMusic", "OffMusic", "OnSound",
           "OffSound"});
}

}  // namespace pq
