// pawquest-soundgen: synthesises every sound of the game into
// <content>/sounds/<name>.ogg and brings the audio clip entries of
// <content>/assets.json up to date. With --check it writes nothing and says
// which files differ from what it would write. scripts/make-sounds.sh runs it.

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "soundgen/sound_assets.h"
#include "soundgen/vorbis_file.h"

namespace fs = std::filesystem;
using namespace pq::sound;

namespace {

// A file that cannot be opened gives the same empty vector as an empty one. main relies on this:
// empty asset bytes stop the run, and with --check a missing clip counts as differing.
std::vector<uint8_t> read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

bool write_file(const fs::path& path, const void* data, size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
  return static_cast<bool>(out);
}

// Amplitude ratio to decibels: 1.0 gives 0 and 0.5 about -6.0. Silence gives -999, since log10(0)
// would print as minus infinity.
double db(double x) {
  return x > 0.0 ? 20.0 * std::log10(x) : -999.0;
}

}  // namespace

int main(int argc, char** argv) {
  // The flag counts only with a folder after it, so in both accepted forms the folder is the last
  // argument.
  bool check = argc == 3 && std::string(argv[1]) == "--check";
  if (argc != 2 && !check) {
    std::fprintf(stderr, "usage: pawquest-soundgen [--check] <content folder>\n");
    return 2;
  }
  fs::path content = argv[argc - 1];
  fs::path assets_path = content / "assets.json";
  std::vector<uint8_t> assets_bytes = read_file(assets_path);
  if (assets_bytes.empty()) {
    std::fprintf(stderr, "pawquest-soundgen: cannot read %s\n", assets_path.c_str());
    return 2;
  }

  std::vector<Sound> sounds = make_sounds();
  int differ = 0;
  std::set<fs::path> made;
  // Needed with --check too: the directory_iterator below throws when the folder is missing.
  fs::create_directories(content / "sounds");
  std::printf("%-14s %8s %9s %9s %8s\n", "clip", "seconds", "RMS dBFS", "peak dBFS", "bytes");
  for (const Sound& s : sounds) {
    std::vector<uint8_t> ogg = encode_ogg(s);
    fs::path path = content / s.file();
    // Matched below against the paths directory_iterator yields, so file() must spell them the
    // same way, or the clip just written would be removed as stale.
    made.insert(path);
    Decoded d;
    std::string error;
    // The levels are measured on the decoded clip, so they include what encoding changed. A clip
    // that fails to decode ends the run before it is written, but earlier ones stay on disk.
    if (!decode_ogg(ogg, d, error)) {
      std::fprintf(stderr, "pawquest-soundgen: %s: %s\n", s.name.c_str(), error.c_str());
      return 1;
    }
    Levels l = levels(d.samples);
    std::printf("%-14s %8.3f %9.1f %9.1f %8zu\n", s.name.c_str(), s.seconds(), db(l.rms), db(l.peak), ogg.size());
    if (check) {
      // Compared byte for byte, so synthesis and encoding must repeat exactly from run to run.
      if (read_file(path) != ogg) {
        std::printf("  differs: %s\n", path.c_str());
        ++differ;
      }
    } else if (!write_file(path, ogg.data(), ogg.size())) {
      std::fprintf(stderr, "pawquest-soundgen: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  // Files no sound makes any more.
  for (const auto& entry : fs::directory_iterator(content / "sounds")) {
    if (entry.path().extension() != ".ogg" || made.count(entry.path())) continue;
    if (check) {
      std::printf("  not made by the generator: %s\n", entry.path().c_str());
      ++differ;
    } else {
      fs::remove(entry.path());
    }
  }

  std::string assets;
  try {
    // Built from the bytes read at the start. If this throws, assets.json stays as it was, though
    // outside --check the clips have already been replaced.
    assets = update_assets(std::string(assets_bytes.begin(), assets_bytes.end()), sounds);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "pawquest-soundgen: %s: %s\n", assets_path.c_str(), e.what());
    return 1;
  }
  if (check) {
    if (assets != std::string(assets_bytes.begin(), assets_bytes.end())) {
      std::printf("  differs: %s\n", assets_path.c_str());
      ++differ;
    }
    return differ ? 1 : 0;
  }
  if (!write_file(assets_path, assets.data(), assets.size())) {
    std::fprintf(stderr, "pawquest-soundgen: cannot write %s\n", assets_path.c_str());
    return 1;
  }
  return 0;
}
