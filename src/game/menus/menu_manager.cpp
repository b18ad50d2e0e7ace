/*
 * Replaces the loading canvas with the main one after a fixed wait started by the first run, then
 * sets the loading key to 1 in the store.
 */
#include "game/menus/menu_manager.h"

#include "game/core/keys.h"
#include "platform/runtime/config_error.h"
#include "platform/runtime/world.h"
#include "platform/store/store.h"

namespace pq {

namespace {
constexpr float kStartUpSeconds = 12.0f;
}  // namespace

void MenuManager::start() {
  start_routine(wait());
}

Routine MenuManager::wait() {
  co_await wait_seconds(kStartUpSeconds);
  // Shown before the loading canvas is hidden, so there is no step with both off.
  set_active_or_log(*this, MainCanvas, true, "MainCanvas");
  set_active_or_log(*this, LoadingCanvas, false, "LoadingCanvas");
  world().store().set_int(keys::loading, 1);
}

void MenuManager::reflect(TypeBuilder<MenuManager>& t) {
  t.field("MainCanvas", &MenuManager::MainCanvas)
      .field("LoadingCanvas", &MenuManager::LoadingCanvas);
}

}  // namespace pq
