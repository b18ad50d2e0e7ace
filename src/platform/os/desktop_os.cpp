/*
 * Opens links by starting a separate opener process and not waiting for it. Started processes are
 * remembered in children_, and reap collects those that have ended, so they do not pile up as
 * zombies between launches.
 */
#include "platform/os/desktop_os.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstring>

#include "platform/base/log.h"

extern char** environ;

namespace pq {

std::vector<std::string> link_opener_argv(std::string_view opener, std::string_view url) {
  return {std::string(opener), std::string(url)};
}

DesktopOs::DesktopOs(Log& log, std::string opener) : Os(log), opener_(std::move(opener)) {}

DesktopOs::~DesktopOs() {
  reap();
}

bool DesktopOs::launch(const std::string& url) {
  reap();
  std::vector<std::string> args = link_opener_argv(opener_, url);
  std::vector<char*> argv;
  // These pointers lead into the strings of args, which must stay unchanged until the spawn call
  // returns.
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  int err = posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
  if (err != 0) {
    log().line("os: cannot start " + opener_ + " for " + url + ": " + std::strerror(err));
    return false;
  }
  children_.push_back(pid);
  return true;
}

void DesktopOs::reap() {
  std::erase_if(children_, [](pid_t pid) {
    int status = 0;
    // WNOHANG gives 0 only while the child still runs, so those entries stay.
    return waitpid(pid, &status, WNOHANG) != 0;  // exited, or not ours any more
  });
}

}  // namespace pq
