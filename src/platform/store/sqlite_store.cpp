#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <system_error>

#include "platform/base/log.h"
#include "platform/store/store.h"

namespace pq {

namespace {

constexpr int kKindInt = 0;
constexpr int kKindFloat = 1;

// Keeps an in-memory copy for reads (settings are read every frame) and
// writes every change through to SQLite at once, each in its own durable
// transaction.
class SqliteStore final : public Store {
 public:
  SqliteStore(sqlite3* db, Log& log) : db_(db), log_(log) {}
  ~SqliteStore() override {
    sqlite3_finalize(upsert_);
    sqlite3_close(db_);
  }

  bool prepare() {
    const char* sql = "INSERT INTO kv(key, kind, ival, fval) VALUES(?1, ?2, ?3, ?4) "
                      "ON CONFLICT(key) DO UPDATE SET kind=?2, ival=?3, fval=?4";
    if (sqlite3_prepare_v2(db_, sql, -1, &upsert_, nullptr) != SQLITE_OK) return false;
    sqlite3_stmt* q = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT key, kind, ival, fval FROM kv", -1, &q, nullptr) != SQLITE_OK)
      return false;
    int rc;
    while ((rc = sqlite3_step(q)) == SQLITE_ROW) {
      const unsigned char* key = sqlite3_column_text(q, 0);
      if (!key) continue;
      int kind = sqlite3_column_int(q, 1);
      if (kind == kKindFloat)
        cache_.set_float(reinterpret_cast<const char*>(key), static_cast<float>(sqlite3_column_double(q, 3)));
      else
        cache_.set_int(reinterpret_cast<const char*>(key), static_cast<int32_t>(sqlite3_column_int64(q, 2)));
    }
    sqlite3_finalize(q);
    return rc == SQLITE_DONE;
  }

  using Store::get_int;
  int32_t get_int(std::string_view key, int32_t fallback) const override { return cache_.get_int(key, fallback); }
  float get_float(std::string_view key) const override { return cache_.get_float(key); }
  bool has(std::string_view key) const override { return cache_.has(key); }
  std::map<std::string, Value> entries() const override { return cache_.entries(); }

  void set_int(std::string_view key, int32_t value) override {
    cache_.set_int(key, value);
    write(key, kKindInt, value, 0.0);
  }
  void set_float(std::string_view key, float value) override {
    cache_.set_float(key, value);
    write(key, kKindFloat, 0, value);
  }
  void delete_all() override {
    cache_.delete_all();
    char* err = nullptr;
    if (sqlite3_exec(db_, "DELETE FROM kv", nullptr, nullptr, &err) != SQLITE_OK) {
      log_.line(std::string("store: delete all failed: ") + (err ? err : "?"));
      sqlite3_free(err);
    }
  }

 private:
  void write(std::string_view key, int kind, int64_t ival, double fval) {
    sqlite3_reset(upsert_);
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(upsert_, 2, kind);
    sqlite3_bind_int64(upsert_, 3, ival);
    sqlite3_bind_double(upsert_, 4, fval);
    if (sqlite3_step(upsert_) != SQLITE_DONE)
      log_.line("store: writing \"" + std::string(key) + "\" failed: " + sqlite3_errmsg(db_));
    sqlite3_reset(upsert_);
  }

  sqlite3* db_;
  Log& log_;
  sqlite3_stmt* upsert_ = nullptr;
  MemoryStore cache_;
};

// Opens and checks the file; null with `why` set when it is unusable.
std::unique_ptr<SqliteStore> try_open(const std::filesystem::path& file, Log& log, std::string& why) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    why = db ? sqlite3_errmsg(db) : "cannot open";
    sqlite3_close(db);
    return nullptr;
  }
  auto exec = [&](const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) == SQLITE_OK) return true;
    why = err ? err : sqlite3_errmsg(db);
    sqlite3_free(err);
    return false;
  };
  // WAL with full sync: each autocommitted write is on disk when the call returns.
  bool ok = exec("PRAGMA journal_mode=WAL") && exec("PRAGMA synchronous=FULL");
  if (ok) {
    sqlite3_stmt* check = nullptr;
    ok = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr) == SQLITE_OK &&
         sqlite3_step(check) == SQLITE_ROW &&
         std::string(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "ok";
    if (!ok) why = "integrity check failed";
    sqlite3_finalize(check);
  }
  ok = ok && exec("CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
                  "ival INTEGER NOT NULL, fval REAL NOT NULL)");
  if (!ok) {
    sqlite3_close(db);
    return nullptr;
  }
  auto store = std::make_unique<SqliteStore>(db, log);
  if (!store->prepare()) {
    why = std::string("unexpected layout: ") + sqlite3_errmsg(db);
    return nullptr;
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

}  // namespace

std::filesystem::path default_store_folder() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "pawquest";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "pawquest";
  return std::filesystem::path("pawquest-data");
}

std::unique_ptr<Store> open_sqlite_store(const std::filesystem::path& folder, Log& log) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    log.line("store: cannot create folder " + folder.string() + ": " + ec.message());
    return nullptr;
  }
  std::filesystem::path file = folder / kStoreFileName;
  if (!std::filesystem::exists(file, ec)) log.line("store: no store at " + file.string() + ", starting fresh");
  std::string why;
  if (auto store = try_open(file, log, why)) return store;

  // Keep the bad file (and its journal) for inspection, then start fresh.
  std::filesystem::path aside = file;
  aside += ".corrupt-" + timestamp();
  std::filesystem::rename(file, aside, ec);
  for (const char* suffix : {"-wal", "-shm"}) {
    std::filesystem::path side = file;
    side += suffix;
    std::error_code ignored;
    if (std::filesystem::exists(side, ignored)) {
      std::filesystem::path side_aside = aside;
      side_aside += suffix;
      std::filesystem::rename(side, side_aside, ignored);
    }
  }
  if (ec) {
    log.line("store: " + file.string() + " is unusable (" + why + ") and cannot be moved aside: " +
             ec.message());
    return nullptr;
  }
  log.line("store: " + file.string() + " is unusable (" + why + "); moved aside to " + aside.string() +
           ", starting fresh");
  std::string why_again;
  if (auto store = try_open(file, log, why_again)) return store;
  log.line("store: cannot create a fresh store at " + file.string() + ": " + why_again);
  return nullptr;
}

}  // namespace pq
