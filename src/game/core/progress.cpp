/*
 * Clears stored progress, either by deleting all keys or by writing zeros to chosen ones.
 * reset_progress runs its optional callback between the level and quest writes, and an empty
 * callback is skipped.
 */
#include "game/core/progress.h"

#include "game/core/keys.h"
#include "platform/runtime/scene_manager.h"
#include "platform/store/store.h"

namespace pq {

void delete_everything(Store& store) { store.delete_all(); }

void reset_progress(Store& store, SceneManager& scenes, const std::function<void()>& after_level_reset) {
  store.set_int(keys::currunt_lvl, 0);
  store.set_float(keys::currunt_exp__bar, 0.0f);
  store.set_int(keys::now_random, 0);
  if (after_level_reset) after_level_reset();
  store.set_int(keys::curr_quest, 0);
  scenes.load(kMainMenuScene);
  store.set_int(keys::mate_unlock, 0);
  store.set_int(keys::Kid_unlock, 0);
  store.set_int(keys::inapp_mate, 0);
  store.set_int(keys::inapp_Kid, 0);
}

}  // namespace pq
