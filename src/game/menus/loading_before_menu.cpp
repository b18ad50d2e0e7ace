/*
 * Runs one routine from scene start that sits out a fixed wait, then enables the MenuManager on
 * the same object and switches itself off.
 */
#include "game/menus/loading_before_menu.h"

#include "game/menus/menu_manager.h"
#include "platform/runtime/config_error.h"
#include "platform/runtime/world.h"

namespace pq {

namespace {
constexpr float kStartUpSeconds = 12.0f;
}  // namespace

void LoadingBeforeMenu::start() {
  world().time().set_time_scale(1.0f);
  start_routine(hold());
}

Routine LoadingBeforeMenu::hold() {
  co_await wait_seconds(kStartUpSeconds);
  auto* menu = object().get_component<MenuManager>();
  // With no MenuManager to take over, the routine ends here and this component stays enabled.
  if (!menu) {
    log_config_error(*this, "no MenuManager on the same object");
    co_return;
  }
  menu->set_enabled(true);
  set_enabled(false);
}

void LoadingBeforeMenu::reflect(TypeBuilder<LoadingBeforeMenu>&) {}

}  // namespace pq
