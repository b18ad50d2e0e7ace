#pragma once
// The two ways of forgetting progress, shared by the menu and the gameplay scene.

#include <functional>

namespace pq {

class Store;
class SceneManager;

inline constexpr const char* kMainMenuScene = "MainMenu";

// Deletes every key: the next start is a fresh install.
void delete_everything(Store& store);

// Resets story, level and family, keeping coins, settings, shop, level list
// and "totalplayedquests". `after_level_reset` runs after the first writes
// (the gameplay scene clears its live random flag there). The request for
// "MainMenu" takes effect at the end of the frame, after the caller returns.
void reset_progress(Store& store, SceneManager& scenes, const std::function<void()>& after_level_reset = {});

}  // namespace pq
