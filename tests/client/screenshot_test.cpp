// Runs the real client in a virtual X server and checks its screenshots.

#include <gtest/gtest.h>
#include <stb_image.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace pq {
namespace {

struct Probe {
  int x, y;  // from the top-left, in the 405 x 720 window
  int r, g, b;
};

TEST(ClientScreenshotTest, FixtureScenesRenderALitViewAndTheHud) {
  struct Case {
    const char* content;
    const char* scene;
    std::vector<Probe> probes;
  } cases[] = {
      // The yard's sky is its camera's clear colour; its health bar is red
      // where filled (top-left, 65 % of 160 pixels) and dark past that.
      {PQ_FIXTURES_DIR "/client",
       "Yard",
       {{380, 12, 115, 158, 204}, {60, 49, 230, 51, 64}, {160, 49, 61, 78, 97}}},
      {PQ_FIXTURES_DIR "/media", "Services", {}},
      {PQ_FIXTURES_DIR, "QuestHub", {}},
  };
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("pawquest-shot-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  // One case after the other: two virtual servers racing for a display number is flaky.
  for (const Case& c : cases) {
    std::filesystem::path png = dir / (std::string(c.scene) + ".png");
    // The system's GL driver and D-Bus leak at exit under the leak checker,
    // so the client runs with address checks only.
    std::string command =
        std::string("SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 ") +
        PQ_XVFB_RUN + " -a -s '-screen 0 1024x768x24' " + PQ_CLIENT_BINARY + " --content '" +
        c.content + "' --scene " + c.scene + " --frames 30 --store '" + dir.string() +
        "' --status-line --screenshot '" + png.string() + "' > '" + (dir / "out.txt").string() + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    int width = 0, height = 0, channels = 0;
    unsigned char* pixels = stbi_load(png.string().c_str(), &width, &height, &channels, 3);
    ASSERT_NE(pixels, nullptr) << png;
    EXPECT_EQ(width, 405);
    EXPECT_EQ(height, 720);
    std::set<uint32_t> colors;
    for (int i = 0; i < width * height; ++i)
      colors.insert(pixels[i * 3] << 16 | pixels[i * 3 + 1] << 8 | pixels[i * 3 + 2]);
    // Shading, the grid and text give many colours; a failed draw gives one.
    EXPECT_GT(colors.size(), 50u) << c.scene;
    for (const Probe& p : c.probes) {
      const unsigned char* px = pixels + (p.y * width + p.x) * 3;
      EXPECT_NEAR(px[0], p.r, 12) << c.scene << " at " << p.x << "," << p.y;
      EXPECT_NEAR(px[1], p.g, 12) << c.scene << " at " << p.x << "," << p.y;
      EXPECT_NEAR(px[2], p.b, 12) << c.scene << " at " << p.x << "," << p.y;
    }
    stbi_image_free(pixels);
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace pq
