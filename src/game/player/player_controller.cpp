/*
 * On the "Eating" button this hides the game GUI, plays the jump clip on layer 1 of the cat's
 * model and has GameManager show the GUI again after kMealSeconds.
 */
#include "game/player/player_controller.h"

#include "game/player/cat_model.h"
#include "game/player/player_animation.h"
#include "game/scene/game_manager.h"
#include "platform/runtime/config_error.h"
#include "platform/runtime/world.h"

namespace pq {

void PlayerController::update() {
  if (!world().input().button_down("Eating")) return;
  GameObject* hub = GameManage.get();
  GameManager* gm = hub ? hub->get_component<GameManager>() : nullptr;
  if (!gm) return log_config_error(*this, "GameManage has no GameManager");
  gm->HideGameGUI();
  // Only a clip-player model shows the eating motion.
  if (auto* anim = object().get_component<PlayerAnimationC>()) {
    GameObject* model = anim->mainModel.get();
    if (ClipPlayer* p = model ? model->get_component<ClipPlayer>() : nullptr) {
      play_on_layer(*p, anim->jump.name, 1);
    }
  }
  // The delayed call is placed on the GameManager, by method name, whether or not a clip was
  // played.
  gm->invoke("ShowGameGUI", kMealSeconds);
}

void PlayerController::reflect(TypeBuilder<PlayerController>& t) {
  t.field("GameManage", &PlayerController::GameManage);
}

}  // namespace pq
