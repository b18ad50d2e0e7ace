#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <iostream>

#include "platform/base/log.h"
#include "platform/store/store.h"
#include "sim/sim_run.h"

namespace pq {
namespace {

namespace fs = std::filesystem;

using State = std::map<std::string, Store::Value>;

// What a fresh start finds after the process died: the store's files as the
// kernel holds them, opened from a copy (no -shm, as after a reboot).
State reopen_copy(const fs::path& live, const fs::path& copy) {
  fs::remove_all(copy);
  fs::create_directories(copy);
  for (const char* name : {"store.db", "store.db-wal"})
    if (fs::exists(live / name)) fs::copy_file(live / name, copy / name);
  Log quiet;
  quiet.set_echo(false);
  return open_sqlite_store(copy, quiet)->entries();
}

// The story run is killed inside every one of its store commits, once with the
// frame's rows written but not committed and once right after COMMIT. Each
// kill is a fork of the running game at that instant, so the whole run costs
// one run plus a fork per point. What a restart finds must be the state at the
// end of a frame the game passed through: the one before that commit, or the
// one it committed.
TEST(CrashPointTest, AKillInAnyCommitOfTheStoryLeavesTheStateOfAFrame) {
  char tmpl[] = "/tmp/pawquest-crash-XXXXXX";
  fs::path dir = mkdtemp(tmpl);
  fs::path live = dir / "live", copy = dir / "copy";
  std::vector<State> committed{State{}};  // committed[k]: the state after k commits (a frame's end)
  int tried = 0, torn = 0, not_a_frame = 0;

  set_store_commit_hook([&](uint64_t n, CommitPoint point, const Store& store) {
    pid_t child = fork();
    if (child == 0) raise(SIGKILL);  // the game, stopped here
    int status = 0;
    waitpid(child, &status, 0);
    ++tried;
    State found = reopen_copy(live, copy);
    State expected = point == CommitPoint::BeforeCommit ? committed.back() : store.entries();
    if (point == CommitPoint::AfterCommit) committed.push_back(expected);
    if (!WIFSIGNALED(status) || found != expected) {
      ++torn;
      ADD_FAILURE() << "commit " << n << (point == CommitPoint::BeforeCommit ? " before" : " after")
                    << " COMMIT: the restart found " << found.size() << " keys, not the frame's " << expected.size();
    }
    if (std::find(committed.begin(), committed.end(), found) == committed.end()) ++not_a_frame;
  });

  SimOptions o;
  o.content = PQ_CONTENT_DIR;
  o.scene = "MainScene";
  o.duration = 38.5;
  o.timeline = std::string(PQ_CONTENT_DIR) + "/timelines/story_start.timeline";
  o.store_folder = live.string();
  SimResult r = run_sim(o);
  set_store_commit_hook({});
  ASSERT_EQ(r.exit_code, 0) << r.error;
  EXPECT_EQ(r.dump["store"]["int"]["curr_quest"], 5);  // the run played the story through
  EXPECT_GE(committed.size() - 1, 5u);  // at least a commit for each quest done
  EXPECT_EQ(torn, 0);
  EXPECT_EQ(not_a_frame, 0);
  std::cout << "crash points tried: " << tried << " (" << committed.size() - 1 << " commits), torn: " << torn
            << ", not a frame's state: " << not_a_frame << "\n";
  RecordProperty("crash_points", tried);
  RecordProperty("torn", torn);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace pq
