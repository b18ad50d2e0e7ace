// The folders of src/ include one way only (the table in docs/architecture.md).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;

using Folders = std::set<std::string>;

// below is taken by value, so the caller's set stays unchanged and can be extended again for
// another row.
Folders with(Folders below, const Folders& more) {
  below.insert(more.begin(), more.end());
  return below;
}

// What each folder may include besides itself.
const std::map<std::string, Folders>& allowed() {
  // Built once, on the first call. Each set extends the one before it, so a folder added to
  // runtime reaches all the later sets as well.
  static const std::map<std::string, Folders> table = [] {
    const Folders runtime{"platform/base", "platform/store", "platform/input", "platform/runtime"};
    const Folders physics = with(runtime, {"platform/physics"});
    const Folders render = with(physics, {"platform/anim", "platform/render"});
    const Folders ui = with(render, {"platform/ui"});
    const Folders ads = with(ui, {"platform/ads"});
    const Folders services = with(ads, {"platform/nav", "platform/anim", "platform/audio", "platform/os"});
    std::map<std::string, Folders> t;
    t["platform/base"] = {};
    t["platform/store"] = {"platform/base"};
    t["platform/input"] = {"platform/base"};
    t["platform/runtime"] = {"platform/base", "platform/store", "platform/input"};
    // These four share one row and so may not include each other.
    for (const char* f : {"platform/physics", "platform/anim", "platform/audio", "platform/os"}) t[f] = runtime;
    t["platform/nav"] = physics;
    t["platform/render"] = with(physics, {"platform/anim"});  // models drawn in their animated pose
    t["platform/ui"] = render;
    t["platform/ads"] = ui;
    t["platform/device"] = services;
    // The game uses every service but the client's device layer.
    t["game"] = with(services, {"game"});
    return t;
  }();
  return table;
}

std::string folder_of(const std::string& path) {
  // "platform/ui/rect.h" -> "platform/ui"; "game/quest/x.h" -> "game"
  if (path.rfind("game/", 0) == 0) return "game";
  // For "platform/ui/rect.h" the slashes are at 8 and 11, giving "platform/ui". With fewer than
  // two slashes the whole path comes back, which matches no row of the table.
  auto second = path.find('/', path.find('/') + 1);
  return path.substr(0, second);
}

TEST(FolderLayersTest, EveryFolderIncludesOnlyTheFoldersBelowIt) {
  // Expects src beside the content directory. PQ_CONTENT_DIR must not end in a slash, or
  // parent_path() would drop only that slash.
  const fs::path src = fs::path(PQ_CONTENT_DIR).parent_path() / "src";
  std::vector<std::string> wrong;
  int files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    if (!entry.is_regular_file()) continue;
    // generic_string() gives forward slashes on every platform, as folder_of() needs.
    std::string rel = fs::relative(entry.path(), src).generic_string();
    auto ext = entry.path().extension();
    if (ext != ".h" && ext != ".cpp") continue;
    std::string folder = folder_of(rel);
    auto rule = allowed().find(folder);
    // Has to stop the test here, since rule is dereferenced below.
    ASSERT_NE(rule, allowed().end()) << "folder " << folder << " has no row in the layer table";
    ++files;
    std::ifstream in(entry.path());
    std::string line;
    const std::string start = "#include \"";
    while (std::getline(in, line)) {
      // Only lines that begin exactly like this are read; angle-bracket and indented includes are
      // passed over.
      if (line.rfind(start, 0) != 0) continue;
      // The start is 10 characters long, so in #include "game/x.h" the closing quote is at 18 and
      // the header is the 8 characters between.
      std::string header = line.substr(start.size(), line.find('"', start.size()) - start.size());
      if (header.rfind("platform/", 0) != 0 && header.rfind("game/", 0) != 0) continue;
      std::string target = folder_of(header);
      // A folder's own headers pass before the table is asked. Violations are gathered so one run
      // lists them all.
      if (target != folder && !rule->second.count(target)) wrong.push_back(rel + " -> " + header);
    }
  }
  // An empty source tree would otherwise pass without checking anything.
  ASSERT_GT(files, 0) << "no sources under " << src;
  EXPECT_TRUE(wrong.empty()) << [&] {
    std::string all;
    for (auto& w : wrong) all += w + "\n";
    return all;
  }();
}

}  // namespace
