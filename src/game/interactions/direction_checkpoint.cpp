/*
 * Runs the cat's actions in trigger zones. Entry stores the cat and its model, then either hooks
 * CheckPointTask to a button or, for a DirectionCheckpoint without one, calls it directly; leaving
 * unhooks the button. The task depends on those stored references, so entry has to come first.
 * Delayed steps are queued by method name, some on the zone and some on the GameManager.
 */
#include "game/interactions/direction_checkpoint.h"

#include "game/interactions/gift.h"
#include "game/interactions/hub_access.h"
#include "game/player/cat_model.h"
#include "game/player/player_input_controller.h"
#include "game/quest/quest_game.h"
#include "game/quest/trigger_script.h"
#include "game/scene/game_manager.h"
#include "platform/anim/animator.h"
#include "platform/anim/clip_player.h"
#include "platform/audio/audio_source.h"
#include "platform/runtime/config_error.h"
#include "platform/runtime/world.h"
#include "platform/ui/image.h"

namespace pq {

namespace {

constexpr vec4 kDrinkBlue{0.0f, 0.0f, 1.0f, 1.0f};

// Remembers the cat and the model its controller holds; false (logged) when
// the cat has no controller.
bool remember_cat(const Component& owner, GameObject& cat, ObjectRef& player, ObjectRef& model) {
  auto* controller = cat.get_component<PlayerInputControllerC>();
  if (!controller) {
    log_config_error(owner, "the cat " + cat.path() + " has no PlayerInputControllerC");
    return false;
  }
  // Written only once the controller is found, so a failed entry leaves the earlier references as
  // they were.
  player = ObjectRef(&cat);
  model = controller->mainModel;
  return true;
}

// Shows `button` and adds `owner`'s CheckPointTask to its press, once: a
// second entry without a leave in between must not make one press act twice.
void listen(Component& owner, Button& button) {
  button.object().set_active(true);
  button.remove_listeners_of(owner);
  button.add_listener(owner, "CheckPointTask");
}

// Undoes listen(). Only this owner's listeners go, which matters for the manager's button that
// several zones can share.
void unlisten(Component& owner, Button& button) {
  button.object().set_active(false);
  button.remove_listeners_of(owner);
}

}  // namespace

// ---------------------------------------------------------------------------
// DirectionCheckpoint

void DirectionCheckpoint::on_trigger_enter(GameObject& other) {
  if (!other.compare_tag("Player")) return;
  if (!remember_cat(*this, other, Player, mainModel)) return;
  if (Button* button = ActionButton.get())
    listen(*this, *button);
  else
    CheckPointTask();
}

void DirectionCheckpoint::on_trigger_exit(GameObject& other) {
  if (!other.compare_tag("Player")) return;
  if (Button* button = ActionButton.get()) unlisten(*this, *button);
}

bool DirectionCheckpoint::play_sound() {
  // Its own sound ignores the "Sound" setting.
  AudioSource* source = Player ? Player->get_component<AudioSource>() : nullptr;
  // Player is empty until a cat has entered, so a task run before any entry ends here with a log
  // line.
  if (!source) {
    log_config_error(*this, "no cat with an AudioSource has entered");
    return false;
  }
  source->play_one_shot(EatSound, 1.0f);
  return true;
}

// False makes CheckPointTask stop; a missing canvas counts as success because the bar is optional.
bool DirectionCheckpoint::light_cat_canvas(GameManager& gm) {
  Canvas* canvas = PlayerCanvas.get();
  if (!canvas) return true;  // optional
  canvas->object().set_active(true);
  GameObject* first = canvas->object().child(0);
  GameObject* bar = first ? first->child(0) : nullptr;
  Image* image = bar ? bar->get_component<Image>() : nullptr;
  if (!image) {
    log_config_error(*this, "PlayerCanvas has no image on the first child of its first child");
    return false;
  }
  image->color = kDrinkBlue;
  // Queued on the manager, not on this zone: the zone may be destroyed after 1 s, before these 3 s
  // are over.
  gm.invoke("OffPlayerCanvas", kCanvasOff);
  return true;
}

bool DirectionCheckpoint::play_action() {
  const std::string& name = ActionAnim.name;
  // The Animator branch uses the model stored on entry, the clip branch looks the model up again.
  if (b_Animator) {
    Animator* animator = mainModel ? mainModel->get_component<Animator>() : nullptr;
    if (!animator) {
      log_config_error(*this, "mainModel has no Animator");
      return false;
    }
    animator->play(name);
    return true;
  }
  // The model the controller holds now, which may have changed since entry.
  auto* controller = Player ? Player->get_component<PlayerInputControllerC>() : nullptr;
  GameObject* model = controller ? controller->mainModel.get() : nullptr;
  ClipPlayer* clips = model ? model->get_component<ClipPlayer>() : nullptr;
  if (!clips) {
    log_config_error(*this, "the cat's model has no ClipPlayer");
    return false;
  }
  play_on_layer(*clips, name, kClipLayer);
  return true;
}

void DirectionCheckpoint::CheckPointTask() {
  if (RunCat) world().log().line("fwe");
  // Hidden before the clip check, so a zone without a clip also takes its button away. The
  // listener stays until the cat leaves or enters again.
  if (Button* button = ActionButton.get()) button->object().set_active(false);
  if (!ActionAnim) return;
  GameManager* gm = need_hub(*this, GM);
  if (!gm) return;
  if (EatSound && !play_sound()) return;
  // Plain means neither eating nor drinking; such a zone gets its timers and its object switch
  // only after the animation has started.
  const bool plain = !Eating && !Drinking;
  if (Eating) {
    if (OnObject) invoke("ItemChange", kEatingItemChange);
    // Queued before HideGameGUI below, yet it takes effect after it: the controls go now and come
    // back 4 s later.
    gm->invoke("ShowGameGUI", kEatingJoystickBack);
  }
  if (Drinking) {
    if (!light_cat_canvas(*gm)) return;
    QuestGame* quest = hub_quest(*this, *gm);
    if (!quest) return;
    // Other levels still play the drink and light the bar, but count nothing. A missing quest ends
    // the task before the animation.
    if (quest->LevelID == kDrinkQuest) quest->Water_function();
    gm->invoke("ShowGameGUI", kJoystickBack);
    if (OnObject) invoke("ItemChange", kDrinkingItemChange);
  }
  // Returning here leaves the controls visible, since they are hidden only once an animation has
  // been started.
  if (!play_action()) return;
  gm->HideGameGUI();
  if (plain) {
    gm->invoke("ShowGameGUI", kJoystickBack);
    if (OnObject) ItemChange();
  }
  // No next marker means the end of the chain: the manager's TriggerScript is told and the zone
  // goes 1 s later. With a marker set, the zone itself is kept.
  if (!NextParticle) {
    auto* trigger = gm->object().get_component<TriggerScript>();
    if (!trigger)
      return log_config_error(*this, "no TriggerScript on the GameManager's object");
    trigger->StayinParking();
    world().destroy(&object(), kRemoveAfter);
    return;
  }
  NextParticle->set_active(true);
  if (EatSound && plain) play_sound();  // a second time, at the same moment
}

void DirectionCheckpoint::ItemChange() {
  // OnObject is not switched itself; being set, it only lets CheckPointTask run or queue this
  // switch between the two lists.
  switch_objects(*this, OnItems, "OnItems", OffItems, "OffItems");
}

void DirectionCheckpoint::reflect(TypeBuilder<DirectionCheckpoint>& t) {
  t.field("Eating", &DirectionCheckpoint::Eating)
      .field("Drinking", &DirectionCheckpoint::Drinking)
      .field("b_Animator", &DirectionCheckpoint::b_Animator)
      .field("RunCat", &DirectionCheckpoint::RunCat)
      .field("ActionAnim", &DirectionCheckpoint::ActionAnim)
      .field("ActionButton", &DirectionCheckpoint::ActionButton)
      .field("EatSound", &DirectionCheckpoint::EatSound)
      .field("PlayerCanvas", &DirectionCheckpoint::PlayerCanvas)
      .field("OnObject", &DirectionCheckpoint::OnObject)
      .field("OnItems", &DirectionCheckpoint::OnItems)
      .field("OffItems", &DirectionCheckpoint::OffItems)
      .field("NextParticle", &DirectionCheckpoint::NextParticle)
      .field("GM", &DirectionCheckpoint::GM)
      .field("Player", &DirectionCheckpoint::Player)
      .field("mainModel", &DirectionCheckpoint::mainModel);
  // These strings have to match the names given to add_listener and invoke, which refer to the
  // methods by text.
  t.method("CheckPointTask", &DirectionCheckpoint::CheckPointTask)
      .method("ItemChange", &DirectionCheckpoint::ItemChange);
}

// ---------------------------------------------------------------------------
// DeatBodyPick

void DeatBodyPick::on_trigger_enter(GameObject& other) {
  if (!other.compare_tag("Player")) return;
  if (!remember_cat(*this, other, Player, mainModel)) return;
  GameManager* gm = live_hub(*this);
  if (!gm) return;
  Button* button = gm->ActionButton.get();
  // Unlike DirectionCheckpoint, a missing button is an error here and does not run the action at
  // once.
  if (!button) return log_config_error(*this, "GameManager.ActionButton is not set");
  listen(*this, *button);
}

void DeatBodyPick::on_trigger_exit(GameObject& other) {
  if (!other.compare_tag("Player")) return;
  GameManager* gm = live_hub(*this);
  if (!gm) return;
  if (Button* button = gm->ActionButton.get()) unlisten(*this, *button);
}

void DeatBodyPick::CheckPointTask() {
  GameManager* gm = live_hub(*this);
  if (!gm) return;
  const auto& shown = gm->DeathBodyObject;
  // Both entries are checked before either is shown, so a bad list changes nothing in the scene.
  if (shown.size() < 2 || !shown[0] || !shown[1])
    return log_config_error(*this, "GameManager.DeathBodyObject needs two set entries");
  shown[0]->set_active(true);
  shown[1]->set_active(true);
  // An empty slot is fine: the remaining steps run without an item to hide.
  if (GameObject* item = gm->EnemyDeathBody.get()) item->set_active(false);
  if (!show_button(*this, gm->ActionButton.get(), false, "GameManager.ActionButton")) return;
  Animator* animator = mainModel ? mainModel->get_component<Animator>() : nullptr;
  if (!animator) return log_config_error(*this, "mainModel has no Animator");
  animator->play(gm->PlayerEatAnim.name);
  // Comes last, so the zone is used up only after the eating animation was started; an earlier
  // return keeps it in the scene.
  world().destroy(&object());
}

void DeatBodyPick::reflect(TypeBuilder<DeatBodyPick>& t) {
  t.field("Player", &DeatBodyPick::Player).field("mainModel", &DeatBodyPick::mainModel);
  // The shared button finds the task by this name, the same text listen() passes.
  t.method("CheckPointTask", &DeatBodyPick::CheckPointTask);
}

}  // namespace pq
