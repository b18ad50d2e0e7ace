#pragma once
// The persisted key-value store of 32-bit integers and floats. Keys keep the
// kind they were written with: reading a key as the other kind gives the
// default. Absent keys read 0 and 0.0.

#include <cstdint>
#include <filesystem>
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
  virtual void set_float(std::string_view key, float value) = 0;
  virtual void delete_all() = 0;

  virtual bool has(std::string_view key) const = 0;
  // Every key with its value, sorted by key (dumps and tests).
  virtual std::map<std::string, Value> entries() const = 0;
};

// For tests: nothing touches the disk.
class MemoryStore : public Store {
 public:
  using Store::get_int;
  int32_t get_int(std::string_view key, int32_t fallback) const override;
  float get_float(std::string_view key) const override;
  void set_int(std::string_view key, int32_t value) override;
  void set_float(std::string_view key, float value) override;
  void delete_all() override { values_.clear(); }
  bool has(std::string_view key) const override;
  std::map<std::string, Value> entries() const override;

 private:
  std::map<std::string, Value, std::less<>> values_;
};

// The store on disk: one SQLite file, each write committed durably before the
// call returns. A missing file starts fresh; an unreadable or corrupt one is
// moved aside with a timestamp, reported in the log, and the game starts
// fresh. Returns null only when no store can be made in `folder` at all.
std::unique_ptr<Store> open_sqlite_store(const std::filesystem::path& folder, Log& log);

// $XDG_DATA_HOME/pawquest, or ~/.local/share/pawquest.
std::filesystem::path default_store_folder();

inline constexpr const char* kStoreFileName = "store.db";

}  // namespace pq
