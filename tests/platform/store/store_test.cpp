#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/base/log.h"
#include "platform/store/store.h"

namespace pq {
namespace {

namespace fs = std::filesystem;

struct TempFolder {
  TempFolder() {
    char tmpl[] = "/tmp/pawquest-store-XXXXXX";
    path = mkdtemp(tmpl);
  }
  ~TempFolder() { fs::remove_all(path); }
  fs::path path;
};

struct StoreTest : ::testing::Test {
  StoreTest() { log.set_echo(false); }
  TempFolder dir;
  Log log;
};

// Both backends honour the same contract.
void check_contract(Store& s) {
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
  s.delete_all();
  EXPECT_FALSE(s.has("TotalMoney"));
  EXPECT_TRUE(s.entries().empty());
}

TEST_F(StoreTest, MemoryAndSqliteKeepTheContract) {
  MemoryStore memory;
  check_contract(memory);
  auto disk = open_sqlite_store(dir.path, log);
  ASSERT_TRUE(disk);
  check_contract(*disk);
}

TEST_F(StoreTest, ValuesSurviveClosingAndReopening) {
  {
    auto s = open_sqlite_store(dir.path, log);
    s->set_int("curr_quest", 7);
    s->set_int("int_min", INT32_MIN);
    s->set_float("currunt_exp__bar", 0.8f);
  }
  auto s = open_sqlite_store(dir.path, log);
  EXPECT_EQ(s->get_int("curr_quest"), 7);
  EXPECT_EQ(s->get_int("int_min"), INT32_MIN);
  EXPECT_FLOAT_EQ(s->get_float("currunt_exp__bar"), 0.8f);
  EXPECT_EQ(s->get_int("currunt_exp__bar", 5), 5);
}

TEST_F(StoreTest, AWriteIsOnDiskWhenTheProcessIsKilledRightAfter) {
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    Log quiet;
    quiet.set_echo(false);
    auto s = open_sqlite_store(dir.path, quiet);
    s->set_int("TotalMoney", 4321);
    raise(SIGKILL);  // no destructor, no close
    _exit(1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
  auto s = open_sqlite_store(dir.path, log);
  EXPECT_EQ(s->get_int("TotalMoney"), 4321);
}

TEST_F(StoreTest, CorruptFileIsMovedAsideAndReported) {
  {
    std::ofstream bad(dir.path / kStoreFileName, std::ios::binary);
    bad << "this is not a database, just some bytes that came from somewhere" << std::string(5000, 'x');
  }
  auto s = open_sqlite_store(dir.path, log);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->get_int("TotalMoney"), 0);
  s->set_int("TotalMoney", 10);
  EXPECT_TRUE(log.contains("is unusable"));
  EXPECT_TRUE(log.contains("moved aside to"));
  int aside = 0;
  for (auto& e : fs::directory_iterator(dir.path))
    if (e.path().filename().string().rfind("store.db.corrupt-", 0) == 0) ++aside;
  EXPECT_EQ(aside, 1);
  // The fresh store works across a reopen.
  s.reset();
  EXPECT_EQ(open_sqlite_store(dir.path, log)->get_int("TotalMoney"), 10);
}

TEST_F(StoreTest, MissingFileStartsFreshAndSaysSo) {
  auto s = open_sqlite_store(dir.path / "new" / "deeper", log);
  ASSERT_TRUE(s);
  EXPECT_TRUE(log.contains("starting fresh"));
}

}  // namespace
}  // namespace pq
