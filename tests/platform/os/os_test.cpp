/*
 * Checks which links the game may hand to the system and how that hand-over and quitting are
 * reported. A plain predicate judges the url, the object a test world gives out only records, and
 * the desktop one really starts a process. In both objects a link that was not opened returns
 * false, stays out of opened_links and leaves a line in the log.
 */
#include "platform/os/os.h"

#include <gtest/gtest.h>

#include "platform/os/desktop_os.h"
#include "test_world.h"

namespace pq {
namespace {

// The scheme alone does not decide: "https:" with nothing after it is refused, and so is a space
// or newline inside an otherwise good link. Upper-case HTTP passes, so case must not matter.
TEST(Os, OnlyTheGamesLinkSchemesAreAllowed) {
  struct Case {
    const char* url;
    bool allowed;
  };
  const Case cases[] = {
      {"market://details?id=games.pawquest.cat", true},
      {"market://search?q=pub:Paw+Quest+Games", true},
      {"https://example.org/privacy", true},
      {"HTTP://example.org", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"intent://x", false},
      {"/usr/bin/xterm", false},
      {"--help", false},
      {"https:", false},
      {"", false},
      {"https://example.org/a b", false},
      {"https://example.org/\nrm", false},
  };
  for (const Case& c : cases) EXPECT_EQ(link_allowed(c.url), c.allowed) << c.url;
}

TEST(Os, HeadlessRecordsLinksAndQuitAndRefusesOthers) {
  test::TestWorld w;
  EXPECT_TRUE(dump_os(*w.world).is_null());
  Os& system = os(*w.world);
  // Repeated calls must give the same object, or links recorded through one caller would be lost
  // to the next.
  EXPECT_EQ(&os(*w.world), &system);
  EXPECT_TRUE(system.open_link("market://details?id=test.bundle"));
  EXPECT_FALSE(system.open_link("file:///etc/passwd"));
  EXPECT_EQ(system.opened_links(), std::vector<std::string>{"market://details?id=test.bundle"});
  EXPECT_TRUE(w.log.contains("os: refused to open \"file:///etc/passwd\""));

  EXPECT_FALSE(system.quit_requested());
  system.quit();
  // A second quit must change nothing: the request is one flag, not a count.
  system.quit();
  EXPECT_TRUE(system.quit_requested());
  EXPECT_EQ(dump_os(*w.world),
            (nlohmann::json{{"opened_links", {"market://details?id=test.bundle"}},
                            {"quit_requested", true}}));
}

TEST(Os, DesktopOpenerGetsTheLinkAsItsOneArgument) {
  // Words a shell would act on stay inside the one argument.
  const char* url = "https://example.org/?a=1;touch${IFS}x&b=$(id)|`id`";
  EXPECT_EQ(link_opener_argv("xdg-open", url), (std::vector<std::string>{"xdg-open", url}));
}

TEST(Os, DesktopStartsTheOpenerDirectlyAndReportsOneThatCannotStart) {
  Log log;
  log.set_echo(false);
  {
    DesktopOs started(log, "true");  // stands in for the opener: exits at once
    EXPECT_TRUE(started.open_link("https://example.org"));
    EXPECT_EQ(started.opened_links().size(), 1u);
  }
  DesktopOs missing(log, "pawquest-no-such-opener");
  // The failed start has to be known before open_link returns, since the result, the empty link
  // list and the opener count are all read at once.
  EXPECT_FALSE(missing.open_link("https://example.org"));
  EXPECT_TRUE(missing.opened_links().empty());
  EXPECT_TRUE(log.contains("os: cannot start pawquest-no-such-opener"));
  EXPECT_EQ(missing.running_openers(), 0u);
}

}  // namespace
}  // namespace pq
