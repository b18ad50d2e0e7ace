/*
 * Runs the key-value store on real files in a temporary folder and checks what it keeps when
 * closed, killed, damaged, locked, denied permission or out of room. A test writes through the
 * store, calls end_frame to commit, then looks through a reopened store, a second SQLite
 * connection or the folder listing. Tests that need lower rights, a file-size limit or a sudden
 * kill fork a child, which reports through its exit status. Two outcomes are kept apart: a damaged
 * file is moved aside and replaced, while a refused one stays put and play goes on from memory.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>

#include "platform/base/log.h"
#include "platform/store/store.h"

namespace pq {
namespace {

namespace fs = std::filesystem;

struct TempFolder {
  TempFolder() {
    // mkdtemp writes the final name over the X characters, so this must be a writable array and
    // not a pointer to a literal.
    char tmpl[] = "/tmp/pawquest-store-XXXXXX";
    path = mkdtemp(tmpl);
  }
  ~TempFolder() { fs::remove_all(path); }
  fs::path path;
};

// A second connection to the file, as another process would have.
struct Raw {
  explicit Raw(const fs::path& file) { sqlite3_open(file.c_str(), &db); }
  // Closing a null handle does nothing, so a test may close early and set db to null.
  ~Raw() { sqlite3_close(db); }
  int exec(const std::string& sql) { return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr); }
  // Gives -1 when the query cannot run, for example because there is no kv table, so that case
  // differs from an empty table's 0.
  int64_t count() {
    sqlite3_stmt* q = nullptr;
    sqlite3_prepare_v2(db, "SELECT count(*) FROM kv", -1, &q, nullptr);
    int64_t n = sqlite3_step(q) == SQLITE_ROW ? sqlite3_column_int64(q, 0) : -1;
    sqlite3_finalize(q);
    return n;
  }
  sqlite3* db = nullptr;
};

struct StoreTest : ::testing::Test {
  StoreTest() { log.set_echo(false); }
  fs::path file() const { return dir.path / kStoreFileName; }
  // Searching backwards from position 0 can match only at the start, which makes rfind a prefix
  // test. The names are sorted because directory iteration has no fixed order.
  std::vector<std::string> aside_files() const {
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(dir.path))
      if (e.path().filename().string().rfind("store.db.corrupt-", 0) == 0) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
  // A store with a few values on disk, closed.
  void save_some() {
    auto s = open_sqlite_store(dir.path, log);
    s->set_int("TotalMoney", 250);
    s->set_int("curr_quest", 4);
    s->set_float("currunt_exp__bar", 0.5f);
    s->end_frame();
  }
  // Runs `check` in a child process that cannot pass file permissions (root
  // can), so a read-only or unreadable store is what the player meets.
  void as_player(const std::function<void()>& check) {
    // Without root the file permissions already bind this process, so no child is needed and
    // failed expectations count directly.
    if (geteuid() != 0) return check();
    // The child will run as id 65534. It must own the folder and files so that the owner
    // permission bits set by the test are the ones that apply to it.
    for (auto& e : fs::recursive_directory_iterator(dir.path)) (void)chown(e.path().c_str(), 65534, 65534);
    (void)chown(dir.path.c_str(), 65534, 65534);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The group has to change first: once the root user id is given up, the process may no
      // longer change its group.
      if (setgid(65534) != 0 || setuid(65534) != 0) _exit(3);
      check();
      // Failures recorded in the child stay in its own memory, so they travel back as status 1.
      // _exit also skips the destructors of the copied fixture, which would otherwise delete the
      // folder the parent still uses.
      _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
  }
  TempFolder dir;
  Log log;
};

// Both backends honour the same contract.
void check_contract(Store& s) {
  // Expects a store without these keys and leaves it empty. No end_frame is called here, so the
  // reads below must see writes that are still pending.
  EXPECT_EQ(s.get_int("absent"), 0);
  EXPECT_EQ(s.get_int("absent", 20000), 20000);
  EXPECT_EQ(s.get_float("absent"), 0.0f);
  s.set_int("TotalMoney", 250);
  s.set_float("currunt_exp__bar", 0.4f);
  EXPECT_EQ(s.get_int("TotalMoney"), 250);
  EXPECT_FLOAT_EQ(s.get_float("currunt_exp__bar"), 0.4f);
  // Keys keep their kind: the other kind's read gives its default.
  EXPECT_EQ(s.get_int("currunt_exp__bar", -1), -1);
  EXPECT_EQ(s.get_float("TotalMoney"), 0.0f);
  s.set_int("Music", 1);
  s.set_int("Music", 0);
  EXPECT_EQ(s.get_int("Music"), 0);
  // Non-finite floats are refused; the previous value stays.
  s.set_float("currunt_exp__bar", std::nanf(""));
  s.set_float("currunt_exp__bar", std::numeric_limits<float>::infinity());
  EXPECT_FLOAT_EQ(s.get_float("currunt_exp__bar"), 0.4f);
  s.delete_all();
  EXPECT_FALSE(s.has("TotalMoney"));
  EXPECT_TRUE(s.entries().empty());
  EXPECT_TRUE(s.saving());
}

TEST_F(StoreTest, MemoryAndSqliteKeepTheContract) {
  MemoryStore memory(&log);
  check_contract(memory);
  // Checked before the disk store is opened, so the line can only come from the memory store.
  EXPECT_TRUE(log.contains("not a finite number"));
  auto disk = open_sqlite_store(dir.path, log);
  check_contract(*disk);
}

TEST_F(StoreTest, ValuesSurviveClosingAndReopening) {
  {
    auto s = open_sqlite_store(dir.path, log);
    s->set_int("curr_quest", 7);
    s->set_int("int_min", INT32_MIN);
    s->set_float("currunt_exp__bar", 0.8f);
    s->set_float("currunt_exp__bar", std::nanf(""));  // refused, never reaches the NOT NULL column
    s->end_frame();
    EXPECT_TRUE(s->saving());
  }
  auto s = open_sqlite_store(dir.path, log);
  EXPECT_EQ(s->get_int("curr_quest"), 7);
  EXPECT_EQ(s->get_int("int_min"), INT32_MIN);
  EXPECT_FLOAT_EQ(s->get_float("currunt_exp__bar"), 0.8f);
  // The key was saved as a float, so the default of 5 shows that its kind survives reopening too.
  EXPECT_EQ(s->get_int("currunt_exp__bar", 5), 5);
  EXPECT_FALSE(log.contains("saving failed"));
}

TEST_F(StoreTest, AFramesWritesReachTheDiskTogetherAtItsEnd) {
  auto s = open_sqlite_store(dir.path, log);
  s->end_frame();
  // The count of 0 expected below, rather than -1, also shows that a second connection can already
  // see the kv table before the first value is saved.
  Raw other(file());
  s->set_int("curr_quest", 4);
  s->set_int("totalplayedquests", 4);
  EXPECT_EQ(s->get_int("curr_quest"), 4);  // reads see the write at once
  EXPECT_EQ(other.count(), 0);             // the disk sees nothing mid-frame
  s->end_frame();
  EXPECT_EQ(other.count(), 2);
  // The order within a frame matters: two rows go and one arrives, leaving 1. Applying the delete
  // last would leave 0, and losing it would leave 3.
  s->delete_all();
  s->set_int("Music", 1);
  s->end_frame();
  EXPECT_EQ(other.count(), 1);
}

TEST_F(StoreTest, AFrameIsOnDiskWhenTheProcessIsKilledRightAfterAndTheLogSaysWhatWasRecovered) {
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    Log quiet;
    quiet.set_echo(false);
    auto s = open_sqlite_store(dir.path, quiet);
    s->set_int("TotalMoney", 4321);
    s->end_frame();
    s->set_int("TotalMoney", 1);  // mid-frame: lost with the frame
    raise(SIGKILL);               // no destructor, no close
    _exit(1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  // Proves that the child died from the signal and did not get as far as _exit(1).
  ASSERT_TRUE(WIFSIGNALED(status));
  auto s = open_sqlite_store(dir.path, log);
  EXPECT_EQ(s->get_int("TotalMoney"), 4321);
  EXPECT_TRUE(log.contains("recovered")) << ::testing::PrintToString(log.lines());
}

// Enough rows for several pages, so a page can be damaged or cut off.
void fill_rows(Raw& r) {
  // One transaction for the 300 inserts, so they are not synced to disk one by one.
  r.exec("BEGIN");
  for (int i = 0; i < 300; ++i) r.exec("INSERT INTO kv VALUES('k" + std::to_string(i) + "', 0, 1, 0)");
  r.exec("COMMIT");
}

// Every kind of damage met on trial: moved aside (never deleted), logged, and
// a fresh store that saves.
TEST_F(StoreTest, DamagedFilesAreMovedAsideAndAFreshStoreStarts) {
  struct Case {
    const char* kind;
    std::function<void(const fs::path&)> damage;
  };
  // A negative offset replaces the whole file. Otherwise the file is opened without truncation and
  // only the bytes from that offset on are overwritten.
  auto write_bytes = [](const fs::path& f, const std::string& bytes, std::streamoff at = -1) {
    std::fstream out(f, std::ios::binary | std::ios::in | std::ios::out | (at < 0 ? std::ios::trunc : std::ios::openmode{}));
    if (at >= 0) out.seekp(at);
    out << bytes;
  };
  const Case cases[] = {
      {"not a database", [&](const fs::path& f) { write_bytes(f, "some bytes from somewhere" + std::string(5000, 'x')); }},
      {"a damaged page",
       [&](const fs::path& f) {
         Raw r(f);
         // Leaves write-ahead logging, so the rows land in the main file, where the damage is
         // done, and not in the -wal file beside it.
         r.exec("PRAGMA journal_mode=DELETE");
         fill_rows(r);
         // The connection must be closed before the bytes are written, or it could still touch the
         // file afterwards. The null handle then keeps the destructor from closing it twice.
         sqlite3_close(r.db);
         r.db = nullptr;
         // Overwrites bytes 4196 to 7195. With 4096-byte pages that lies inside the second page,
         // so the file header on the first one stays valid and the damage is harder to notice.
         write_bytes(f, std::string(3000, '\x7f'), 4096 + 100);
       }},
      {"a cut-off file", [&](const fs::path& f) {
         {
           Raw r(f);
           r.exec("PRAGMA journal_mode=DELETE");
           fill_rows(r);
         }
         fs::resize_file(f, fs::file_size(f) / 2);
       }},
      {"a foreign layout", [&](const fs::path& f) {
         // With the old file gone, SQLite creates a sound database here; only its tables are
         // foreign.
         fs::remove(f);
         Raw r(f);
         r.exec("CREATE TABLE scores(name TEXT, points INTEGER)");
       }},
      {"a key table not ours", [&](const fs::path& f) {
         fs::remove(f);
         Raw r(f);
         // The table has the expected name but other columns, so checking for the name alone would
         // not catch it.
         r.exec("CREATE TABLE kv(name TEXT, points INTEGER)");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    // Starts each case with an empty folder, so the single aside file counted below belongs to
    // this case.
    fs::remove_all(dir.path);
    fs::create_directories(dir.path);
    save_some();
    c.damage(file());
    log.clear();
    auto s = open_sqlite_store(dir.path, log);
    EXPECT_TRUE(log.contains("is damaged")) << (log.lines().empty() ? "" : log.lines().back());
    EXPECT_TRUE(log.contains("moved aside to"));
    EXPECT_EQ(aside_files().size(), 1u);
    EXPECT_TRUE(s->saving());
    EXPECT_EQ(s->get_int("TotalMoney"), 0);
    s->set_int("TotalMoney", 10);
    // No end_frame comes before this: closing the store has to write the pending value itself.
    s.reset();
    EXPECT_EQ(open_sqlite_store(dir.path, log)->get_int("TotalMoney"), 10);
  }
}

TEST_F(StoreTest, TwoDamagedStoresWithinOneSecondKeepBothAsideFiles) {
  // Each pass overwrites the fresh store left by the pass before, so three damaged files are moved
  // aside in quick succession and their names must not collide.
  for (int i = 0; i < 3; ++i) {
    std::ofstream(file(), std::ios::binary) << "garbage number " << i << std::string(4000, 'z');
    open_sqlite_store(dir.path, log);
  }
  auto names = aside_files();
  ASSERT_EQ(names.size(), 3u);
  std::set<std::string> contents;
  for (auto& n : names) {
    std::ifstream in(dir.path / n, std::ios::binary);
    std::string first;
    // Reads up to the z filler, giving "garbage number 0" and so on. Three different texts prove
    // that no aside file replaced another.
    std::getline(in, first, 'z');
    contents.insert(first);
  }
  EXPECT_EQ(contents.size(), 3u) << "each aside file holds its own damaged store";
}

TEST_F(StoreTest, AnEmptyFileIsAFreshStoreAndSaysSo) {
  std::ofstream(file(), std::ios::binary).flush();
  auto s = open_sqlite_store(dir.path, log);
  EXPECT_TRUE(log.contains("is empty (0 bytes), starting fresh"));
  EXPECT_TRUE(aside_files().empty());
  s->set_int("Music", 1);
  s->end_frame();
  EXPECT_TRUE(s->saving());
}

TEST_F(StoreTest, MissingFileStartsFreshAndSaysSo) {
  // Neither folder exists yet, so opening the store has to create both.
  auto s = open_sqlite_store(dir.path / "new" / "deeper", log);
  EXPECT_TRUE(log.contains("starting fresh"));
  EXPECT_TRUE(s->saving());
}

// Rows a damaged or foreign writer left: a value beyond its kind reads as absent.
TEST_F(StoreTest, OutOfRangeRowsReadAsAbsentWithALogLine) {
  save_some();
  {
    Raw r(file());
    // Values go in by position: key, kind (0 integer, 1 float), integer, float. 4294967297 is 2^32
    // + 1 and would turn into 1 if cut to 32 bits; -2147483649 is one below the smallest int32.
    r.exec("INSERT INTO kv VALUES('wide', 0, 4294967297, 0)");
    r.exec("INSERT INTO kv VALUES('low', 0, -2147483649, 0)");
    r.exec("INSERT INTO kv VALUES('huge', 1, 0, 1e30)");
    // 1e300 fits SQLite's double but not a float, whose largest value is about 3.4e38.
    r.exec("INSERT INTO kv VALUES('vast', 1, 0, 1e300)");
    r.exec("INSERT INTO kv VALUES('texty', 0, 'abc', 0)");
    r.exec("INSERT INTO kv VALUES('odd', 7, 1, 1)");
    r.exec("INSERT INTO kv VALUES('edge', 0, 2147483647, 0)");
  }
  auto s = open_sqlite_store(dir.path, log);
  for (const char* key : {"wide", "low", "vast", "texty", "odd"}) {
    EXPECT_FALSE(s->has(key)) << key;
    EXPECT_TRUE(log.contains(std::string("\"") + key + "\"")) << key;
  }
  EXPECT_TRUE(s->has("huge"));  // 1e30 is a float
  EXPECT_EQ(s->get_int("wide", -5), -5);
  EXPECT_EQ(s->get_int("edge"), INT32_MAX);
  EXPECT_EQ(s->get_int("TotalMoney"), 250);
  EXPECT_TRUE(log.contains("read as absent"));
  EXPECT_TRUE(aside_files().empty());
}

// The disk, a lock or the permissions refuse: the file stays where it is, the
// game runs from memory, and saving() tells the HUD.
TEST_F(StoreTest, AStoreInTheWayOfItsFileIsLeftAlone) {
  fs::create_directories(file());  // a folder where the file belongs
  auto s = open_sqlite_store(dir.path, log);
  EXPECT_TRUE(log.contains("it stays where it is"));
  EXPECT_TRUE(fs::is_directory(file()));
  EXPECT_TRUE(aside_files().empty());
  EXPECT_FALSE(s->saving());
  s->set_int("TotalMoney", 3);
  s->end_frame();
  EXPECT_EQ(s->get_int("TotalMoney"), 3);
}

TEST_F(StoreTest, AReadOnlyStoreKeepsItsProgressAndIsNotMoved) {
  save_some();
  fs::permissions(file(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  auto before = fs::file_size(file());
  as_player([&] {
    Log quiet;
    quiet.set_echo(false);
    auto s = open_sqlite_store(dir.path, quiet);
    EXPECT_EQ(s->get_int("TotalMoney"), 250) << "the progress on disk is still shown";
    s->set_int("TotalMoney", 300);
    // Several frames, so that a later retry which wrongly reports success would show up too.
    for (int i = 0; i < 5; ++i) s->end_frame();
    EXPECT_FALSE(s->saving());
    EXPECT_EQ(s->get_int("TotalMoney"), 300);
  });
  EXPECT_EQ(fs::file_size(file()), before);
  EXPECT_TRUE(aside_files().empty());
  EXPECT_EQ(open_sqlite_store(dir.path, log)->get_int("TotalMoney"), 250);
}

TEST_F(StoreTest, AnUnreadableStoreIsNotMoved) {
  save_some();
  fs::permissions(file(), fs::perms::none);
  as_player([&] {
    Log quiet;
    quiet.set_echo(false);
    auto s = open_sqlite_store(dir.path, quiet);
    EXPECT_FALSE(s->saving());
    EXPECT_TRUE(quiet.contains("it stays where it is"));
  });
  EXPECT_TRUE(aside_files().empty());
  // Gives the owner access again, which the reopening below needs when the test does not run as
  // root.
  fs::permissions(file(), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(open_sqlite_store(dir.path, log)->get_int("TotalMoney"), 250);
}

// Another process holds the write lock (the game started twice): writes are
// kept and retried until the lock goes.
TEST_F(StoreTest, ALockedStoreRetriesAtLaterFramesUntilItSaves) {
  save_some();
  auto s = open_sqlite_store(dir.path, log);
  Raw other(file());
  // IMMEDIATE takes the write lock at once; a plain BEGIN would wait for the first write and block
  // nothing yet.
  ASSERT_EQ(other.exec("BEGIN IMMEDIATE"), SQLITE_OK);
  s->set_int("curr_quest", 5);
  s->end_frame();
  EXPECT_FALSE(s->saving());
  EXPECT_TRUE(log.contains("saving failed (database is locked)")) << ::testing::PrintToString(log.lines());
  for (int i = 0; i < 10; ++i) s->end_frame();
  EXPECT_FALSE(s->saving());
  EXPECT_EQ(s->get_int("curr_quest"), 5);
  other.exec("COMMIT");
  // The first end_frame after the lock goes need not be the one that retries, so up to 100 are
  // allowed.
  for (int i = 0; i < 100 && !s->saving(); ++i) s->end_frame();
  EXPECT_TRUE(s->saving());
  EXPECT_TRUE(log.contains("saving again"));
  s.reset();
  EXPECT_EQ(open_sqlite_store(dir.path, log)->get_int("curr_quest"), 5);
}

// A full disk, made with a file-size limit in a child process.
int in_child_with_file_limit(const std::function<int()>& body) {
  pid_t child = fork();
  if (child == 0) {
    // Writing past the limit raises SIGXFSZ, which kills the process by default. Ignored, the
    // write fails with an error instead, as it would on a full disk.
    signal(SIGXFSZ, SIG_IGN);
    _exit(body());
  }
  int status = 0;
  waitpid(child, &status, 0);
  // Signals are shifted by 100 to keep them apart from the body's own codes: SIGKILL is 9, so it
  // comes back as 109.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

void limit_file_size(rlim_t bytes) {
  rlimit r{};
  getrlimit(RLIMIT_FSIZE, &r);
  // Only the soft limit changes, because a process may raise that again, up to its hard limit,
  // when room is to return.
  r.rlim_cur = bytes;
  setrlimit(RLIMIT_FSIZE, &r);
}

TEST_F(StoreTest, AFullDiskAtOpenLeavesTheSaveAndShowsItsProgress) {
  save_some();
  auto before = fs::file_size(file());
  int code = in_child_with_file_limit([&] {
    // Set before the store opens, so even the writes made while opening fail.
    limit_file_size(0);
    Log quiet;
    quiet.set_echo(false);
    auto s = open_sqlite_store(dir.path, quiet);
    s->set_int("curr_quest", 6);
    s->end_frame();
    if (s->saving()) return 1;
    if (s->get_int("TotalMoney") != 250) return 2;
    return 0;
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(fs::file_size(file()), before);
  EXPECT_TRUE(aside_files().empty());
  auto s = open_sqlite_store(dir.path, log);
  EXPECT_EQ(s->get_int("TotalMoney"), 250);
  EXPECT_EQ(s->get_int("curr_quest"), 4);
}

TEST_F(StoreTest, AFullDiskWhilePlayingKeepsTheValuesAndSavesOnceThereIsRoom) {
  save_some();
  int code = in_child_with_file_limit([&] {
    Log quiet;
    quiet.set_echo(false);
    auto s = open_sqlite_store(dir.path, quiet);
    // This first commit makes the -wal file exist, so its size can be measured below.
    s->set_int("warm", 1);
    s->end_frame();
    // Leaves 100 bytes of room, less than one page, so the log cannot take another page.
    limit_file_size(fs::file_size(file().string() + "-wal") + 100);
    for (int i = 0; i < 40 && s->saving(); ++i) {
      std::string key = "k";  // appended, not "k" + ...: GCC 12 at -O3 warns falsely on that
      key += std::to_string(i);
      s->set_int(key, i);
      s->end_frame();
    }
    if (s->saving()) return 1;
    if (!quiet.contains("saving failed")) return 2;
    // Set while saving is failing: the value must be held in memory and written once the limit is
    // lifted.
    s->set_int("curr_quest", 9);
    limit_file_size(RLIM_INFINITY);
    for (int i = 0; i < 200 && !s->saving(); ++i) s->end_frame();
    if (!s->saving()) {
      // The parent cannot see this log, so it is printed before the child ends.
      for (auto& l : quiet.lines()) fprintf(stderr, "%s\n", l.c_str());
      return 3;
    }
    raise(SIGKILL);  // what was saved must be on disk without a close
    return 4;
  });
  EXPECT_EQ(code, 100 + SIGKILL);
  auto s = open_sqlite_store(dir.path, log);
  EXPECT_EQ(s->get_int("curr_quest"), 9);
  EXPECT_TRUE(aside_files().empty());
}

}  // namespace
}  // namespace pq
