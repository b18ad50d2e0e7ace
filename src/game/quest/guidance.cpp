/*
 * Three pieces of player guidance share this code: an arrow that turns to its target each frame,
 * two kinds of trigger zone that switch such an arrow on or off, and TriggerScript, which answers
 * the player's arrival with a sound, a hidden GUI and stopped particles. The zones and
 * TriggerScript react to objects tagged "Player".
 */
#include "game/core/keys.h"
#include "game/core/settings.h"
#include "game/quest/arow.h"
#include "game/quest/arrow_zones.h"
#include "game/quest/trigger_script.h"
#include "game/scene/game_manager.h"
#include "platform/render/particle_effect.h"
#include "platform/runtime/world.h"
#include "platform/store/store.h"

namespace pq {

namespace {
constexpr const char* kPlayerTag = "Player";
}

// --- arow ------------------------------------------------------------------

void arow::start() { Instance = Ref<arow>(this); }

void arow::on_destroy() {
  // Cleared only if it still points here, so a newer arow that has taken over Instance keeps it.
  if (Instance.get() == this) Instance = nullptr;
}

void arow::update() {
  GameObject* t = target.get();
  if (!t) {
    // Logged under a key, as this branch is reached on each frame without a target.
    world().log().once("arow.target", "arow (" + object().path() + "): no target");
    return;
  }
  object().look_at(t->position());
}

void arow::reflect(TypeBuilder<arow>& t) { t.field("target", &arow::target); }

// --- arrow zones -------------------------------------------------------------

void arrow_on_quest::on_trigger_enter(GameObject& other) {
  // An unset Arrow is passed over without a log entry.
  if (other.compare_tag(kPlayerTag) && Arrow) Arrow->set_active(true);
}

void arrow_on_quest::reflect(TypeBuilder<arrow_on_quest>& t) { t.field("Arrow", &arrow_on_quest::Arrow); }

void arrow_off_quest::on_trigger_enter(GameObject& other) {
  if (other.compare_tag(kPlayerTag) && Arrow) Arrow->set_active(false);
}

void arrow_off_quest::reflect(TypeBuilder<arrow_off_quest>& t) { t.field("Arrow", &arrow_off_quest::Arrow); }

// --- TriggerScript -----------------------------------------------------------

void TriggerScript::start() { GM = Ref<GameManager>(world().find_object_of_type<GameManager>()); }

void TriggerScript::StayinParking() {
  // With sound off the method ends before looking for the audio source, so no missing source is
  // logged either.
  if (!sound_on(world())) return;
  GameManager* gm = GM.get();
  AudioSource* source = gm ? gm->object().get_component<AudioSource>() : nullptr;
  if (!source) {
    world().log().once("TriggerScript.GM", "TriggerScript (" + object().path() + "): no GameManager audio source");
    return;
  }
  // gm cannot be null here, because source was found through it.
  source->play_one_shot(gm->SuccessSound, 1.0f);
}

void TriggerScript::on_trigger_enter(GameObject& other) {
  if (!other.compare_tag(kPlayerTag)) return;
  // The sound comes first and does not decide the rest: the GUI is hidden even when nothing was
  // played.
  StayinParking();
  GameManager* gm = GM.get();
  if (!gm) {
    world().log().once("TriggerScript.noGM", "TriggerScript (" + object().path() + "): no GameManager");
    return;
  }
  gm->HideGameGUI();
  if (auto* particles = object().get_component<ParticleEffect>()) particles->stop();
  else world().log().once("TriggerScript.particles", "TriggerScript (" + object().path() + "): no particle effect");
}

void TriggerScript::reflect(TypeBuilder<TriggerScript>& t) {
  t.field("GM", &TriggerScript::GM);
  t.method("StayinParking", &TriggerScript::StayinParking);
}

}  // namespace pq
