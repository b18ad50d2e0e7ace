/*
 * Checks links before handing them to a platform's launch, records what was opened and notes a
 * request to quit. Refused and failed links leave no record. A world without such a service gets a
 * headless one on first use through os, whereas dump_os only looks and gives null.
 */
#include "platform/os/os.h"

#include <algorithm>
#include <cctype>

#include "platform/base/log.h"
#include "platform/runtime/world.h"

namespace pq {

bool link_allowed(std::string_view url) {
  size_t colon = url.find(':');
  // A scheme alone, such as "https:", is refused as well.
  if (colon == std::string_view::npos || colon + 1 == url.size()) return false;
  std::string scheme;
  for (char ch : url.substr(0, colon))
    scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  if (scheme != "market" && scheme != "http" && scheme != "https") return false;
  // Anything an opener could read as a second word or a new line is refused.
  return std::none_of(url.begin(), url.end(), [](char ch) {
    // Without the cast, a byte such as 0xC3 could be negative as a plain char and be refused as a
    // blank.
    auto u = static_cast<unsigned char>(ch);
    return u <= 0x20 || u == 0x7f;
  });
}

bool Os::open_link(std::string_view url) {
  std::string link(url);
  if (!link_allowed(link)) {
    log_.line("os: refused to open \"" + link +
              "\": only market:, http: and https: links without blanks");
    return false;
  }
  if (!launch(link)) return false;
  log_.line("os: opened " + link);
  opened_links_.push_back(std::move(link));
  return true;
}

void Os::quit() {
  if (!quit_requested_) log_.line("os: quit requested");
  quit_requested_ = true;
}

Os& os(World& world) {
  if (auto* service = world.find_service<Os>()) return *service;
  auto& headless = world.emplace_service<HeadlessOs>(world.log());
  // Also registered as Os, the type looked up above, so the next call finds this one.
  world.set_service<Os>(&headless);
  return headless;
}

nlohmann::json dump_os(const World& world) {
  const Os* service = world.find_service<Os>();
  if (!service) return nullptr;
  return {{"opened_links", service->opened_links()}, {"quit_requested", service->quit_requested()}};
}

}  // namespace pq
