#pragma once
// Opening a link and quitting. The headless build records both; the desktop
// build hands links to the system's opener (desktop_os.h). The front end
// reads quit_requested() and ends its loop.

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace pq {

class Log;
class World;

// The schemes the game opens: store pages (market:) and the web.
bool link_allowed(std::string_view url);

class Os {
 public:
  explicit Os(Log& log) : log_(log) {}
  virtual ~Os() = default;
  Os(const Os&) = delete;
  Os& operator=(const Os&) = delete;

  // Opens `url` with the system. A link of another scheme, or holding blanks
  // or control characters, is logged and refused. Returns whether it was
  // handed over; every link handed over is kept in opened_links().
  bool open_link(std::string_view url);
  // Asks the front end to end the application after this frame.
  void quit();

  bool quit_requested() const { return quit_requested_; }
  // The simulator's staying bot takes back a quit it caused.
  void withdraw_quit() { quit_requested_ = false; }
  const std::vector<std::string>& opened_links() const { return opened_links_; }

 protected:
  // Hands an allowed link to the system; false (logged) when it cannot.
  virtual bool launch(const std::string& url) = 0;
  Log& log() const { return log_; }

 private:
  Log& log_;
  bool quit_requested_ = false;
  std::vector<std::string> opened_links_;
};

// Headless: opening only records.
class HeadlessOs : public Os {
 public:
  using Os::Os;

 protected:
  bool launch(const std::string&) override { return true; }
};

// The world's system service; the first use installs HeadlessOs unless the
// front end installed another (world.set_service<Os>(...)).
Os& os(World& world);

// Links opened and the quit request, for dumps; null before first use.
nlohmann::json dump_os(const World& world);

}  // namespace pq
