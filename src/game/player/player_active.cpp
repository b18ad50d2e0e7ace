/*
 * At scene start this reads three stored selection numbers, switches the Player object on and
 * hands entry 0 of PlayerModel to the input and animation components on that object.
 * ChangePlayerModel does the hand-over and is also registered by name, so it checks its references
 * itself instead of relying on start. What is missing gets logged.
 */
#include "game/player/player_active.h"

#include "game/core/keys.h"
#include "game/player/cat_model.h"
#include "game/player/player_animation.h"
#include "game/player/player_input_controller.h"
#include "platform/runtime/config_error.h"
#include "platform/runtime/world.h"
#include "platform/store/store.h"

namespace pq {

void PlayerSockObject::reflect(TypeBuilder<PlayerSockObject>& t) {
  t.field("PlayerSockItems", &PlayerSockObject::PlayerSockItems);
}

void PlayerActive::start() {
  Store& store = world().store();
  ID = store.get_int(keys::SelectedObject0);
  HatNo = store.get_int(keys::SelectedObject1);
  SockNo = store.get_int(keys::SelectedObject2);
  if (GameObject* cat = Player.get())
    cat->set_active(true);
  else
    log_config_error(*this, "Player is not set");
  if (PlayerModel.empty()) return log_config_error(*this, "PlayerModel is empty");
  // The list is known to have an entry here; activeplayer is the reference that ActivePlayer()
  // resolves.
  activeplayer = PlayerModel[0];
  ChangePlayerModel();
}

void PlayerActive::ChangePlayerModel() {
  GameObject* cat = Player.get();
  if (!cat || PlayerModel.empty())
    return log_config_error(*this, "no Player or PlayerModel to wire");
  // Each component is wired on its own, so a cat lacking one still gets its model into the other.
  if (auto* input = cat->get_component<PlayerInputControllerC>())
    input->mainModel = PlayerModel[0];
  else
    log_config_error(*this, "Player has no PlayerInputControllerC");
  if (auto* anim = cat->get_component<PlayerAnimationC>())
    anim->mainModel = PlayerModel[0];
  else
    log_config_error(*this, "Player has no PlayerAnimationC");
}

void PlayerActive::reflect(TypeBuilder<PlayerActive>& t) {
  t.field("Player", &PlayerActive::Player)
      .field("PlayerModel", &PlayerActive::PlayerModel)
      .field("activeplayer", &PlayerActive::activeplayer)
      .field("ID", &PlayerActive::ID)
      .field("HatNo", &PlayerActive::HatNo)
      .field("SockNo", &PlayerActive::SockNo)
      .field("PlayerMaterial", &PlayerActive::PlayerMaterial)
      .field("PlayerHat", &PlayerActive::PlayerHat)
      .field("playersock", &PlayerActive::playersock)
      .method("ChangePlayerModel", &PlayerActive::ChangePlayerModel);
}

}  // namespace pq
