/*
 * Checks which stored keys a progress reset rewrites, in what order, and when the scene change it
 * asks for happens. RecordingStore notes each key on its way into a MemoryStore, and fill() gives
 * the keys non-zero values first, so that a reset key can be told from one left alone. The last
 * test covers the wipe, which leaves no entries at all.
 */
#include <gtest/gtest.h>

#include "game/core/keys.h"
#include "game/core/progress.h"
#include "test_world.h"

namespace pq {
namespace {

// Records the order of writes and whether the scene had changed at each.
class RecordingStore : public MemoryStore {
 public:
  std::vector<std::string> writes;
  // Int and float writes go into one list, so the order between the two kinds can be checked as
  // well; a key written twice would appear twice.
  void set_int(std::string_view key, int32_t v) override {
    writes.emplace_back(key);
    MemoryStore::set_int(key, v);
  }
  void set_float(std::string_view key, float v) override {
    writes.emplace_back(key);
    MemoryStore::set_float(key, v);
  }
};

void fill(Store& s) {
  for (const char* k : {keys::currunt_lvl, keys::now_random, keys::curr_quest, keys::mate_unlock,
                        keys::Kid_unlock, keys::inapp_mate, keys::inapp_Kid, keys::inapp_Kid2, keys::inapp_Kid3,
                        keys::totalplayedquests, keys::targer_score, keys::levelID, keys::TotalMoney, keys::Music,
                        keys::Sound, keys::ddvalue, keys::SavedLevel, keys::Level, keys::SelectedObject0})
    s.set_int(k, 5);
  s.set_float(keys::currunt_exp__bar, 0.6f);
}

TEST(ProgressTest, ResetProgressWritesInOrderAndKeepsTheRest) {
  test::TestWorld w;
  ASSERT_TRUE(w.world->scenes().load_now("Beta"));
  RecordingStore s;
  fill(s);
  // fill() goes through the same recorder and leaves 20 keys in the list; without clearing it, the
  // hook's count of three could not match.
  s.writes.clear();
  bool hook_ran_after_level_writes = false;
  // The hook has to run between the third write, now_random, and the fourth, curr_quest: a size of
  // 2 or 4 would leave the flag false.
  reset_progress(s, w.world->scenes(), [&] { hook_ran_after_level_writes = s.writes.size() == 3; });

  EXPECT_TRUE(hook_ran_after_level_writes);
  // Comparing the whole list also rules out extra writes, not just a wrong order.
  EXPECT_EQ(s.writes, (std::vector<std::string>{"currunt_lvl", "currunt_exp__bar", "now_random", "curr_quest",
                                                "mate_unlock", "Kid_unlock", "inapp_mate", "inapp_Kid"}));
  for (const char* k : {keys::currunt_lvl, keys::now_random, keys::curr_quest, keys::mate_unlock, keys::Kid_unlock,
                        keys::inapp_mate, keys::inapp_Kid})
    EXPECT_EQ(s.get_int(k), 0) << k;
  EXPECT_EQ(s.get_float(keys::currunt_exp__bar), 0.0f);
  // Read as an int, the key gives the fallback -1, so no int is held under it; a reset through
  // set_int would give 0 here.
  EXPECT_FALSE(s.get_int(keys::currunt_exp__bar, -1) != -1) << "the experience stays a float";
  for (const char* k : {keys::totalplayedquests, keys::targer_score, keys::inapp_Kid2, keys::inapp_Kid3,
                        keys::levelID, keys::TotalMoney, keys::Music, keys::Sound, keys::ddvalue, keys::SavedLevel,
                        keys::Level, keys::SelectedObject0})
    EXPECT_EQ(s.get_int(k), 5) << k;
}

TEST(ProgressTest, MainMenuRequestTakesEffectAfterTheHandler) {
  test::TestWorld w;
  ASSERT_TRUE(w.world->scenes().load_now("Beta"));
  reset_progress(w.store, w.world->scenes());
  // The change of scene is only requested so far: Beta and its objects still exist when
  // reset_progress returns, and the next frame makes the switch.
  EXPECT_EQ(w.world->scenes().current(), "Beta");
  EXPECT_NE(w.world->find("Dog"), nullptr);
  w.frames(1);
  EXPECT_EQ(w.world->scenes().current(), "MainMenu");
}

TEST(ProgressTest, DeleteEverythingLeavesAFreshInstall) {
  MemoryStore s;
  fill(s);
  delete_everything(s);
  // The getters also return 0 for a key that was stored as 0, so only the empty entry list shows
  // that the keys are gone.
  EXPECT_TRUE(s.entries().empty());
  EXPECT_EQ(s.get_int(keys::TotalMoney), 0);
  EXPECT_EQ(s.get_float(keys::currunt_exp__bar), 0.0f);
}

}  // namespace
}  // namespace pq
