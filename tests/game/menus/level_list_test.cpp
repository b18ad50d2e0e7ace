/*
 * Checks the level list against a store that already holds progress: which levels open, which
 * start play, and what a reset or a broken setup does. `LevelList` fills the store before it loads
 * the scene, because the list's start reads and rewrites it. Tests then call the list directly and
 * run a frame when a scene change has to take effect.
 */
#include <gtest/gtest.h>

#include "game/core/keys.h"
#include "game/menus/cl_manager.h"
#include "game/menus/menu_world.h"
#include "platform/runtime/scene_manager.h"
#include "platform/store/store.h"

namespace pq {
namespace {

struct LevelList : test::MenuWorld {
  LevelList() {
    store.set_int(keys::SavedLevel, 3);
    store.set_int(keys::TotalMoney, 77);
    open("LevelSelector");
  }
  CLManager& list() { return get<CLManager>("List"); }
  std::string sprite(int i) { return get<Image>("Levels/L" + std::to_string(i)).sprite.name; }
};

TEST(LevelListTest, OpensFifteenLevelsWhateverWasStored) {
  LevelList w;
  // The stored 3 is replaced by 14, the highest open index, so levels 0 to 14 make fifteen.
  EXPECT_EQ(w.store.get_int(keys::SavedLevel), 14);
  for (int i = 0; i <= 14; ++i) {
    EXPECT_EQ(w.sprite(i), i % 2 == 0 ? "icon0" : "icon1") << i;
    EXPECT_TRUE(w.active("Levels/L" + std::to_string(i) + "/Open")) << i;
  }
  EXPECT_EQ(w.sprite(15), "lock");
  EXPECT_FALSE(w.active("Levels/L15/Open"));
  // The message is built only on failure, so front() is not called on an empty log.
  EXPECT_TRUE(w.log.lines().empty()) << w.log.lines().front();
}

TEST(LevelListTest, OnlyOpenLevelsStartPlay) {
  struct Case {
    int level;
    bool plays;
  };
  // 14 and 15 sit on either side of the lock.
  for (const Case c : {Case{0, true}, Case{14, true}, Case{15, false}, Case{40, false}}) {
    LevelList w;
    w.list().LevelSelect(c.level);
    w.frames(1);
    EXPECT_EQ(w.world->scenes().current(), c.plays ? "Loading" : "LevelSelector") << c.level;
    // Level 0 reads the same as nothing stored; there the scene name tells the difference.
    EXPECT_EQ(w.store.get_int(keys::Level), c.plays ? c.level : 0);
    EXPECT_EQ(w.log.contains("Level is Locked"), !c.plays);
  }
}

TEST(LevelListTest, ResetDeletesEverythingAndLoadsTheOldName) {
  LevelList w;
  w.list().reset();
  // Checked before a frame runs: the deletion happens inside the call, the scene change after it.
  EXPECT_TRUE(w.store.entries().empty());
  w.frames(1);
  // The fixtures hold no "LevelSlector": the request itself is what counts here.
  EXPECT_TRUE(w.log.contains("\"LevelSlector\""));
}

TEST(LevelListTest, ConfigurationErrorsStopWhereTheyOccur) {
  LevelList w;
  CLManager& list = w.list();
  // Icons 0 and 1 remain, so level 2 is the first without one.
  list.levelIcons.resize(2);
  w.at("Levels/L0").get_component<Image>()->sprite = SpriteRef{};
  list.start();
  EXPECT_EQ(w.sprite(1), "icon1");  // made before the failure
  EXPECT_TRUE(w.log.contains("CLManager (List): levelIcons has no icon for level 2"));
  list.levelCanvas = nullptr;
  list.start();
  EXPECT_TRUE(w.log.contains("CLManager (List): levelCanvas is not set"));
}

}  // namespace
}  // namespace pq
