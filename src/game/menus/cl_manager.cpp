/*
 * Fills the level list and starts a chosen level. On start it writes the open range to the store,
 * then gives every button an icon or a lock by comparing its child index with that value.
 * LevelSelect makes the same comparison against the store, so what the list shows and what it
 * accepts agree.
 */
#include "game/menus/cl_manager.h"

#include "game/core/keys.h"
#include "game/core/progress.h"
#include "platform/runtime/config_error.h"
#include "platform/runtime/scene_manager.h"
#include "platform/runtime/world.h"
#include "platform/store/store.h"
#include "platform/ui/image.h"

namespace pq {

namespace {
// The highest open index, not a count: levels 0 to 14 make fifteen open levels.
constexpr int32_t kOpenLevels = 14;
constexpr const char* kLoadingScene = "Loading";
// The name the list's reset loads, spelled as the game has always spelled it.
constexpr const char* kResetScene = "LevelSlector";
}  // namespace

void CLManager::start() {
  Store& store = world().store();
  // Written before the read below, so the loop already sees 14: child 14 gets its icon and child
  // 15 the lock.
  store.set_int(keys::SavedLevel, kOpenLevels);
  GameObject* canvas = levelCanvas.get();
  if (!canvas) return log_missing(*this, "levelCanvas");
  int32_t saved = store.get_int(keys::SavedLevel);
  for (size_t i = 0; i < canvas->child_count(); ++i) {
    GameObject* button = canvas->child(i);
    auto* image = button->get_component<Image>();
    std::string where = "levelCanvas child " + std::to_string(i);
    if (!image) return log_config_error(*this, where + " has no Image");
    int32_t level = static_cast<int32_t>(i);
    if (saved >= level) {
      // Each open button needs an icon at its own index; a short list ends the pass here, and
      // later buttons keep the look they had.
      if (i >= levelIcons.size())
        return log_config_error(*this, "levelIcons has no icon for level " + std::to_string(i));
      image->sprite = levelIcons[i];
    } else {
      image->sprite = lockImage;
      GameObject* open_mark = button->child(0);
      if (!open_mark) return log_config_error(*this, where + " has no child to hide");
      open_mark->set_active(false);
    }
  }
}

void CLManager::LevelSelect(int32_t level) {
  Store& store = world().store();
  if (store.get_int(keys::SavedLevel) < level) {
    world().log().line("Level is Locked");
    return;
  }
  // The choice is stored before the load, under the key that levelKey names; the scene loaded is
  // the same for each level.
  store.set_int(levelKey, level);
  world().scenes().load(kLoadingScene);
}

void CLManager::reset() {
  delete_everything(world().store());
  world().scenes().load(kResetScene);
}

void CLManager::reflect(TypeBuilder<CLManager>& t) {
  t.field("levelCanvas", &CLManager::levelCanvas)
      .field("levelIcons", &CLManager::levelIcons)
      .field("lockImage", &CLManager::lockImage)
      .field("levelKey", &CLManager::levelKey);
  t.method("LevelSelect", &CLManager::LevelSelect).method("reset", &CLManager::reset);
  t.bound({"LevelSelect", "reset"});
}

}  // namespace pq
