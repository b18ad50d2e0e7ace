// Prefab files: the input is written as a prefab of a content folder that
// links to the shipped one, then read through the game's own path (the file,
// nested prefabs, field and asset checks).

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "fuzz_common.h"
#include "platform/runtime/scene_file.h"

namespace {

namespace fs = std::filesystem;

pq::Content& fuzz_content() {
  static pq::Content content = [] {
    pq::fuzz::shipped_content();  // registers the types
    fs::path root = fs::temp_directory_path() / ("pawquest-fuzz-prefab-" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "prefabs");
    fs::path shipped = PQ_CONTENT_DIR;
    fs::create_symlink(shipped / "assets.json", root / "assets.json");
    fs::create_directory_symlink(shipped / "scenes", root / "scenes");
    for (auto& e : fs::directory_iterator(shipped / "prefabs")) fs::create_symlink(e.path(), root / "prefabs" / e.path().filename());
    pq::Content c(root);
    c.load(pq::fuzz::quiet_log());
    return c;
  }();
  return content;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  pq::Content& content = fuzz_content();
  {
    std::ofstream out(content.prefab_file("Fuzzed"), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  pq::ObjectDesc desc;
  std::string error;
  pq::parse_prefab(content, "Fuzzed", desc, error);
  return 0;
}
