#pragma once
// The persisted key-value store of 32-bit integers and floats. Keys keep the
// kind they were written with: reading a key as the other kind gives the
// default. Absent keys read 0 and 0.0.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

namespace pq {

class Log;

class Store {
 public:
  using Value = std::variant<int32_t, float>;

  virtual ~Store() = default;

  int32_t get_int(std::string_view key) const { return get_int(key, 0); }
  virtual int32_t get_int(std::string_view key, int32_t fallback) const = 0;
  virtual float get_float(std::string_view key) const = 0;
  virtual void set_int(std::string_view key, int32_t value) = 0;
  // A NaN or infinite value is refused with a log line; the previous value stays.
  virtual void set_float(std::string_view key, float value) = 0;
  virtual void delete_all() = 0;

  virtual bool has(std::string_view key) const = 0;
  // Every key with its value, sorted by key (dumps and tests).
  virtual std::map<std::string, Value> entries() const = 0;

  // The world calls this at the end of every frame: the frame's writes reach
  // the disk together or not at all.
  virtual void end_frame() {}
  // False while progress is not reaching the disk (the HUD tells the player).
  virtual bool saving() const { return true; }

 protected:
  // Checks a float before it is kept; logs the refusal when a log is given.
  static bool finite_or_refused(Log* log, std::string_view key, float value);
};

// For tests and the simulator's in-memory runs: nothing touches the disk.
class MemoryStore : public Store {
 public:
  explicit MemoryStore(Log* log = nullptr) : log_(log) {}
  using Store::get_int;
  int32_t get_int(std::string_view key, int32_t fallback) const override;
  float get_float(std::string_view key) const override;
  void set_int(std::string_view key, int32_t value) override;
  void set_float(std::string_view key, float value) override;
  void delete_all() override { values_.clear(); }
  bool has(std::string_view key) const override;
  std::map<std::string, Value> entries() const override;

 private:
  Log* log_;
  std::map<std::string, Value, std::less<>> values_;
};

// The store on disk: one SQLite file. Reads come from memory and see every
// write at once; the writes of a frame are committed in one durable
// transaction at its end, retried at later frames while the disk refuses.
// Proof of damage (not a database, malformed, a failed check, a foreign
// layout) moves the file aside under a unique name and starts fresh; an I/O,
// permission, lock or full-disk error at open leaves the file alone and the
// game runs from memory with saving() false. Never null.
std::unique_ptr<Store> open_sqlite_store(const std::filesystem::path& folder, Log& log);

// $XDG_DATA_HOME/pawquest, or ~/.local/share/pawquest.
std::filesystem::path default_store_folder();

inline constexpr const char* kStoreFileName = "store.db";

// Test hook for crash-point runs: called inside every commit of a SQLite
// store (n counts this process's commits from 1), once the frame's rows are
// written and before COMMIT, then again after it. Empty: off.
enum class CommitPoint { BeforeCommit, AfterCommit };
void set_store_commit_hook(std::function<void(uint64_t n, CommitPoint point, const Store& store)> hook);

}  // namespace pq
