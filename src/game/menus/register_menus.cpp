/*
 * Adds the eight menu component types to the shared type registry in one call; a new menu
 * component needs its header and its own add line here.
 */
#include "game/menus/register_menus.h"

#include "game/menus/cl_manager.h"
#include "game/menus/in_app_purchase.h"
#include "game/menus/loading_before_menu.h"
#include "game/menus/loading_script.h"
#include "game/menus/main_menu.h"
#include "game/menus/menu_manager.h"
#include "game/menus/music_on.h"

namespace pq {

void register_menus_types() {
  types().add<MainMenu>();
  types().add<LoadingBeforeMenu>();
  types().add<MenuManager>();
  types().add<LoadingScript>();
  types().add<MusicOn>();
  types().add<InAppPurchase>();
  types().add<ShopBack>();
  types().add<CLManager>();
}

}  // namespace pq
