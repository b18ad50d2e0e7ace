#pragma once
// The developer log. Lines are kept (tests and the simulator's dump read
// them) and echoed to standard error unless echo is off.

#include <set>
#include <string>
#include <vector>

namespace pq {

class Log {
 public:
  void line(std::string text);
  // Logs `text` only the first time `key` is seen: authoring errors repeat every frame.
  void once(const std::string& key, std::string text);

  const std::vector<std::string>& lines() const { return lines_; }
  bool contains(const std::string& fragment) const;
  void clear() { lines_.clear(); }
  void set_echo(bool echo) { echo_ = echo; }

 private:
  std::vector<std::string> lines_;
  std::set<std::string> seen_;
  bool echo_ = true;
};

}  // namespace pq
