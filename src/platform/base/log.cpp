/*
 * Stores log lines, echoes them to standard error when asked, and filters repeats by key.
 */
#include "platform/base/log.h"

#include <cstdio>

namespace pq {

void Log::line(std::string text) {
  if (echo_) std::fprintf(stderr, "%s\n", text.c_str());
  lines_.push_back(std::move(text));
}

void Log::once(const std::string& key, std::string text) {
  // clear() does not forget keys, so a message logged once stays silent afterwards.
  if (seen_.insert(key).second) line(std::move(text));
}

bool Log::contains(const std::string& fragment) const {
  for (const auto& l : lines_)
    if (l.find(fragment) != std::string::npos) return true;
  return false;
}

}  // namespace pq
