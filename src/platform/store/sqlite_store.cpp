/*
 * Keeps progress in a SQLite file while the game reads from memory. Opening checks the file and
 * loads its rows into a cache; a write then goes to the cache and to a pending map, which
 * end_frame commits as one transaction. A failed commit leaves the map as it was, so its writes go
 * out again together with later ones. The same class with a null database serves as the
 * memory-only store when the file cannot be used.
 */
#include <sqlite3.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <system_error>

#include "platform/base/log.h"
#include "platform/store/store.h"

namespace pq {

namespace {

constexpr int kKindInt = 0;
constexpr int kKindFloat = 1;
// The main thread waits at most this long for another connection's lock.
constexpr int kBusyTimeoutMs = 50;
// While the disk refuses, retries come after 1, 2, 4 ... up to this many frames.
constexpr int kMaxRetryGap = 64;

std::function<void(uint64_t, CommitPoint, const Store&)> g_commit_hook;
uint64_t g_commits = 0;

// Extended result codes carry the primary code in their low byte: SQLITE_CORRUPT_VTAB is 267, and
// 267 & 0xff gives 11, SQLITE_CORRUPT. Lock, permission and I/O codes give false.
bool is_damage(int rc) {
  rc &= 0xff;
  return rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB || rc == SQLITE_FORMAT;
}

bool exec(sqlite3* db, const char* sql, int& rc) {
  rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
  return rc == SQLITE_OK;
}

// Reads every row into `out`. A row whose value is out of its kind's range is
// damage in that one key: logged, and the key reads as absent.
int read_rows(sqlite3* db, MemoryStore& out, Log& log) {
  sqlite3_stmt* q = nullptr;
  int rc = sqlite3_prepare_v2(db, "SELECT key, kind, ival, fval FROM kv", -1, &q, nullptr);
  if (rc != SQLITE_OK) return rc;
  while ((rc = sqlite3_step(q)) == SQLITE_ROW) {
    const unsigned char* text = sqlite3_column_text(q, 0);
    if (!text) {
      log.line("store: a row without a key text; left out");
      continue;
    }
    std::string key(reinterpret_cast<const char*>(text));
    int kind = sqlite3_column_int(q, 1);
    auto absent = [&](const std::string& why) { log.line("store: \"" + key + "\" " + why + "; read as absent"); };
    if (sqlite3_column_type(q, 1) != SQLITE_INTEGER || (kind != kKindInt && kind != kKindFloat)) {
      absent("has an unknown kind");
    } else if (kind == kKindInt) {
      if (sqlite3_column_type(q, 2) != SQLITE_INTEGER) {
        absent("holds a non-integer where an integer belongs");
        continue;
      }
      // Read as 64 bits so that the range test sees the stored number: 3000000000 is logged and
      // left out, where a 32-bit read would give -1294967296.
      int64_t v = sqlite3_column_int64(q, 2);
      if (v < INT32_MIN || v > INT32_MAX)
        absent("holds " + std::to_string(v) + ", beyond a 32-bit integer");
      else
        out.set_int(key, static_cast<int32_t>(v));
    } else {
      // The limit is tested on the double, before the cast: converting a value beyond FLT_MAX,
      // such as 1e39, to float is undefined.
      int type = sqlite3_column_type(q, 3);
      double v = sqlite3_column_double(q, 3);
      if (type != SQLITE_FLOAT && type != SQLITE_INTEGER)
        absent("holds a non-number where a float belongs");
      else if (!std::isfinite(v) || std::fabs(v) > FLT_MAX)
        absent("holds " + std::to_string(v) + ", beyond a float");
      else
        out.set_float(key, static_cast<float>(v));
    }
  }
  sqlite3_finalize(q);
  // Any other code means the scan broke off with only part of the rows in out; both callers then
  // discard what was read.
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Reads the cache from memory and gathers a frame's writes; end_frame commits
// them in one transaction. Without a database (db_ null) it keeps everything
// in memory and reports that it is not saving.
class SqliteStore final : public Store {
 public:
  SqliteStore(sqlite3* db, Log& log) : db_(db), log_(log), cache_(&log) {}
  // Makes a last attempt whatever wait_frames_ says, as no later frame will come. The statement
  // goes before the connection, since sqlite3_close refuses while one is unfinalized; both calls
  // accept null.
  ~SqliteStore() override {
    if (db_ && has_pending()) commit();
    sqlite3_finalize(upsert_);
    sqlite3_close(db_);
  }

  // Needs the kv table to exist: compiling the upsert checks its columns, so a kv without them
  // fails here with SQLITE_ERROR. Rows load straight into cache_, so nothing just read counts as
  // pending. After false the store must be dropped.
  bool prepare(int& rc) {
    const char* sql = "INSERT INTO kv(key, kind, ival, fval) VALUES(?1, ?2, ?3, ?4) "
                      "ON CONFLICT(key) DO UPDATE SET kind=?2, ival=?3, fval=?4";
    rc = sqlite3_prepare_v2(db_, sql, -1, &upsert_, nullptr);
    if (rc != SQLITE_OK) return false;
    rc = read_rows(db_, cache_, log_);
    return rc == SQLITE_OK;
  }
  MemoryStore& cache() { return cache_; }

  using Store::get_int;
  int32_t get_int(std::string_view key, int32_t fallback) const override { return cache_.get_int(key, fallback); }
  float get_float(std::string_view key) const override { return cache_.get_float(key); }
  bool has(std::string_view key) const override { return cache_.has(key); }
  std::map<std::string, Value> entries() const override { return cache_.entries(); }

  void set_int(std::string_view key, int32_t value) override {
    cache_.set_int(key, value);
    pending_.insert_or_assign(std::string(key), Value(value));
  }
  void set_float(std::string_view key, float value) override {
    if (!finite_or_refused(&log_, key, value)) return;
    cache_.set_float(key, value);
    pending_.insert_or_assign(std::string(key), Value(value));
  }
  // Drops the writes queued so far; later ones gather anew, and commit runs the DELETE before
  // them. Setting a, clearing, then setting b leaves only b on disk.
  void delete_all() override {
    cache_.delete_all();
    pending_.clear();
    pending_clear_ = true;
  }

  void end_frame() override {
    if (!db_ || !has_pending()) return;
    // Counts down the frames to skip after a failure. The first failure sets 1, so one end_frame
    // passes and the next one tries again; further failures skip 2, then 4, up to 64.
    if (wait_frames_ > 0) {
      --wait_frames_;
      return;
    }
    commit();
  }
  bool saving() const override { return db_ && !failing_; }

 private:
  bool has_pending() const { return pending_clear_ || !pending_.empty(); }

  void commit() {
    int rc = SQLITE_OK;
    bool ok = exec(db_, "BEGIN IMMEDIATE", rc);
    if (ok && pending_clear_) ok = exec(db_, "DELETE FROM kv", rc);
    for (auto it = pending_.begin(); ok && it != pending_.end(); ++it) {
      // Bindings can change only on a reset statement. Both value columns are NOT NULL, so the
      // unused one gets zero: int 7 is stored as (0, 7, 0.0), float 1.5 as (1, 0, 1.5).
      sqlite3_reset(upsert_);
      sqlite3_bind_text(upsert_, 1, it->first.data(), static_cast<int>(it->first.size()), SQLITE_TRANSIENT);
      if (auto* i = std::get_if<int32_t>(&it->second)) {
        sqlite3_bind_int(upsert_, 2, kKindInt);
        sqlite3_bind_int64(upsert_, 3, *i);
        sqlite3_bind_double(upsert_, 4, 0.0);
      } else {
        sqlite3_bind_int(upsert_, 2, kKindFloat);
        sqlite3_bind_int64(upsert_, 3, 0);
        sqlite3_bind_double(upsert_, 4, std::get<float>(it->second));
      }
      rc = sqlite3_step(upsert_);
      ok = rc == SQLITE_DONE;
      sqlite3_reset(upsert_);
    }
    // g_commits rises only after COMMIT succeeds, so a retry reports the same number as the
    // attempt that failed.
    if (ok && g_commit_hook) g_commit_hook(g_commits + 1, CommitPoint::BeforeCommit, *this);
    if (ok) ok = exec(db_, "COMMIT", rc);
    if (!ok) {
      std::string why = sqlite3_errmsg(db_);
      // Autocommit is off while a transaction is open. A failed BEGIN opens none and some errors
      // make SQLite roll back by itself; one still open must end here, or the next BEGIN would
      // fail.
      if (!sqlite3_get_autocommit(db_)) exec(db_, "ROLLBACK", rc);
      if (!failing_)
        log_.line("store: saving failed (" + why + "); progress stays in memory and saving is retried");
      failing_ = true;
      wait_frames_ = retry_gap_;
      retry_gap_ = std::min(retry_gap_ * 2, kMaxRetryGap);
      return;
    }
    ++g_commits;
    if (g_commit_hook) g_commit_hook(g_commits, CommitPoint::AfterCommit, *this);
    if (failing_) log_.line("store: saving again");
    failing_ = false;
    retry_gap_ = 1;
    wait_frames_ = 0;
    pending_.clear();
    pending_clear_ = false;
  }

  sqlite3* db_;
  Log& log_;
  sqlite3_stmt* upsert_ = nullptr;
  MemoryStore cache_;
  std::map<std::string, Value> pending_;
  bool pending_clear_ = false;
  bool failing_ = false;
  int retry_gap_ = 1;
  int wait_frames_ = 0;
};

// Either store is set, or it is null and why holds the reason; damage then decides whether the
// file is moved aside or left.
struct Opened {
  std::unique_ptr<SqliteStore> store;
  bool damage = false;  // proof the file is damaged (else the disk or a lock refused)
  std::string why;
};

Opened try_open(const std::filesystem::path& file, Log& log) {
  Opened out;
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  // Takes the message by value, because sqlite3_errmsg points into memory that goes with the
  // connection. The explicit move is needed since out is captured by reference and its unique_ptr
  // cannot be copied.
  auto fail = [&](std::string why, bool damage) {
    out.why = std::move(why);
    out.damage = damage;
    sqlite3_close(db);
    out.store.reset();
    return std::move(out);
  };
  if (rc != SQLITE_OK) return fail(db ? sqlite3_errmsg(db) : "cannot open", is_damage(rc));
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  // WAL with full sync: a committed frame is on disk when the commit returns.
  if (!exec(db, "PRAGMA journal_mode=WAL", rc) || !exec(db, "PRAGMA synchronous=FULL", rc))
    return fail(sqlite3_errmsg(db), is_damage(rc));

  sqlite3_stmt* q = nullptr;
  rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &q, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_step(q);
  if (rc != SQLITE_ROW) {
    sqlite3_finalize(q);
    return fail(sqlite3_errmsg(db), is_damage(rc));
  }
  std::string check = reinterpret_cast<const char*>(sqlite3_column_text(q, 0));
  sqlite3_finalize(q);
  if (check != "ok") return fail("integrity check failed: " + check, true);

  int kv = 0, others = 0;
  // Each row is 1 for kv and 0 for another table. No tables at all means a new file, which gets kv
  // below; a single table notes gives kv 0 and others 1, a foreign layout; kv beside others is
  // accepted.
  rc = sqlite3_prepare_v2(db, "SELECT name = 'kv' FROM sqlite_master WHERE type = 'table'", -1, &q, nullptr);
  if (rc == SQLITE_OK)
    while ((rc = sqlite3_step(q)) == SQLITE_ROW) ++(sqlite3_column_int(q, 0) ? kv : others);
  sqlite3_finalize(q);
  if (rc != SQLITE_DONE) return fail(sqlite3_errmsg(db), is_damage(rc));
  if (!kv && others) return fail("a foreign layout (tables, but no key table)", true);
  if (!kv && !exec(db,
                   "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
                   "ival INTEGER NOT NULL, fval REAL NOT NULL)",
                   rc))
    return fail(sqlite3_errmsg(db), is_damage(rc));

  // The store owns db from here on. The failure path below therefore destroys the store and nulls
  // db, or fail would close the connection twice.
  out.store = std::make_unique<SqliteStore>(db, log);
  if (!out.store->prepare(rc)) {
    std::string why = sqlite3_errmsg(db);
    bool damage = is_damage(rc) || (rc & 0xff) == SQLITE_ERROR;  // SQLITE_ERROR here: columns not ours
    out.store.reset();  // closes db
    db = nullptr;
    return fail(damage && !is_damage(rc) ? "a foreign layout (" + why + ")" : why, damage);
  }
  return out;
}

// The game runs from memory with what can still be read from the file, which
// stays untouched.
std::unique_ptr<Store> memory_only(const std::filesystem::path& file, Log& log) {
  auto store = std::make_unique<SqliteStore>(nullptr, log);
  // The plain read-only open comes first because it still respects locks; immutable=1 does without
  // them, for a file that cannot be locked.
  for (const char* uri_tail : {"?mode=ro", "?immutable=1"}) {
    sqlite3* db = nullptr;
    std::string uri = "file:" + file.string() + uri_tail;
    if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK) {
      sqlite3_busy_timeout(db, kBusyTimeoutMs);
      // Rows gather in a store of their own, so a scan that breaks off leaves nothing behind for
      // the next attempt.
      MemoryStore read(&log);
      if (read_rows(db, read, log) == SQLITE_OK) {
        for (auto& [key, value] : read.entries()) {
          if (auto* i = std::get_if<int32_t>(&value))
            store->cache().set_int(key, *i);
          else
            store->cache().set_float(key, std::get<float>(value));
        }
        sqlite3_close(db);
        log.line("store: read " + std::to_string(read.entries().size()) + " keys from " + file.string() +
                 " without writing");
        return store;
      }
    }
    sqlite3_close(db);
  }
  return store;
}

std::string timestamp() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}

bool present(const std::filesystem::path& p) {
  std::error_code ec;
  return std::filesystem::exists(std::filesystem::symlink_status(p, ec));
}

// Extends the file name, where operator/ would add a path component: store.db and -wal give
// store.db-wal, the name SQLite uses for the log.
std::filesystem::path with_suffix(std::filesystem::path p, const std::string& suffix) {
  p += suffix;
  return p;
}

// store.db.corrupt-<UTC time>, then -2, -3 ... so no earlier one is replaced.
std::filesystem::path aside_name(const std::filesystem::path& file) {
  std::filesystem::path base = with_suffix(file, ".corrupt-" + timestamp());
  std::filesystem::path name = base;
  // The journals move under the same name, so a name is free only when its -wal and -shm are free
  // too.
  for (int n = 2; present(name) || present(with_suffix(name, "-wal")) || present(with_suffix(name, "-shm")); ++n) {
    std::string count = "-";  // appended, not "-" + ...: GCC 12 at -O3 warns falsely on that
    count += std::to_string(n);
    name = with_suffix(base, count);
  }
  return name;
}

}  // namespace

void set_store_commit_hook(std::function<void(uint64_t, CommitPoint, const Store&)> hook) {
  g_commit_hook = std::move(hook);
}

std::filesystem::path default_store_folder() {
  // A variable that is set but empty counts as unset. With neither, the folder is relative to the
  // working directory.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "pawquest";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "pawquest";
  return std::filesystem::path("pawquest-data");
}

std::unique_ptr<Store> open_sqlite_store(const std::filesystem::path& folder, Log& log) {
  const char* not_saved = "; progress is kept in memory only and not saved";
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    log.line("store: cannot create folder " + folder.string() + ": " + ec.message() + not_saved);
    return std::make_unique<SqliteStore>(nullptr, log);
  }
  std::filesystem::path file = folder / kStoreFileName;
  std::filesystem::path wal = with_suffix(file, "-wal");
  if (!present(file)) {
    log.line("store: no store at " + file.string() + ", starting fresh");
  } else if (std::filesystem::is_regular_file(file, ec) && std::filesystem::file_size(file, ec) == 0 && !ec) {
    log.line("store: " + file.string() + " is empty (0 bytes), starting fresh");
  }
  // Measured before the open, because SQLite may recover and change the log then. A size that
  // cannot be read counts as 0.
  uintmax_t wal_bytes = present(wal) ? std::filesystem::file_size(wal, ec) : 0;
  if (ec) wal_bytes = 0;

  Opened opened = try_open(file, log);
  if (opened.store) {
    if (wal_bytes > 0)
      log.line("store: recovered " + std::to_string(wal_bytes) + " bytes of write-ahead log left by an unfinished session");
    return std::move(opened.store);
  }
  if (!opened.damage) {
    log.line("store: cannot use " + file.string() + " (" + opened.why + "); it stays where it is" + not_saved);
    return memory_only(file, log);
  }

  // Proof of damage: keep the file (and its journal) for inspection, then start fresh.
  std::filesystem::path aside = aside_name(file);
  std::filesystem::rename(file, aside, ec);
  if (ec) {
    log.line("store: " + file.string() + " is damaged (" + opened.why + ") and cannot be moved aside: " +
             ec.message() + not_saved);
    return std::make_unique<SqliteStore>(nullptr, log);
  }
  // SQLite finds these by the database's name, so they take the same aside name: they stay with
  // the old file and do not lie beside the fresh one.
  for (const char* suffix : {"-wal", "-shm"}) {
    std::error_code ignored;
    if (present(with_suffix(file, suffix))) std::filesystem::rename(with_suffix(file, suffix), with_suffix(aside, suffix), ignored);
  }
  log.line("store: " + file.string() + " is damaged (" + opened.why + "); moved aside to " + aside.string() +
           ", starting fresh");
  // The name is free now, so this creates a new file. A second failure, damage included, ends in
  // memory without another move.
  Opened fresh = try_open(file, log);
  if (fresh.store) return std::move(fresh.store);
  log.line("store: cannot create a fresh store at " + file.string() + ": " + fresh.why + not_saved);
  return std::make_unique<SqliteStore>(nullptr, log);
}

}  // namespace pq
