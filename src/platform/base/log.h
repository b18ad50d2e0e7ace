#pragma once
// The developer log. Lines are kept (tests and the simulator's dump read
// them) and echoed to standard error unless echo is off.

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace pq {

class Log {
 public:
  void line(std::string text);
  // Logs `text` only the first time `key` is seen: authoring errors repeat every frame.
  void once(const std::string& key, std::string text);
  // True only the first time `who` asks about `what` (a field name that
  // lives as long as the program): lets a check repeated every frame skip
  // building its text once it was logged.
  bool first_time(uint64_t who, const char* what) { return asked_.insert({who, what}).second; }

  const std::vector<std::string>& lines() const { return lines_; }
  bool contains(const std::string& fragment) const;
  void clear() { lines_.clear(); }
  void set_echo(bool echo) { echo_ = echo; }

 private:
  std::vector<std::string> lines_;
  std::set<std::string> seen_;
  std::set<std::pair<uint64_t, const char*>> asked_;
  bool echo_ = true;
};

}  // namespace pq
