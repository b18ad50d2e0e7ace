#pragma once
// The desktop system service: a link goes to the system's opener
// (xdg-open), started directly with the link as its one argument, never
// through a shell, so nothing in a link is ever run as a command.

#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/os/os.h"

namespace pq {

// The opener's argument vector for `url`: {opener, url}.
std::vector<std::string> link_opener_argv(std::string_view opener, std::string_view url);

class DesktopOs : public Os {
 public:
  // `opener` is looked up on PATH.
  explicit DesktopOs(Log& log, std::string opener = "xdg-open");
  ~DesktopOs() override;

  // Collects openers that have exited; called on each launch and at the end.
  void reap();
  size_t running_openers() const { return children_.size(); }

 protected:
  bool launch(const std::string& url) override;

 private:
  std::string opener_;
  std::vector<pid_t> children_;
};

}  // namespace pq
