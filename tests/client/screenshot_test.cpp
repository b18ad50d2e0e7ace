// Runs the real client in a virtual X server and checks its screenshots.

#include <gtest/gtest.h>
#include <stb_image.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <glm/gtc/matrix_transform.hpp>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "client/glb_writer.h"
#include "platform/render/strip_model.h"

namespace pq {
namespace {

constexpr int kWidth = 405;
constexpr int kHeight = 720;

struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  const unsigned char* at(int x, int y) const { return rgb.data() + (y * width + x) * 3; }
  int brightness(int x, int y) const { return at(x, y)[0] + at(x, y)[1] + at(x, y)[2]; }
};

// A folder for one test's files, removed after it.
struct TempDir {
  std::filesystem::path path;
  explicit TempDir(const std::string& name)
      : path(std::filesystem::temp_directory_path() /
             ("pawquest-" + name + "-" + std::to_string(getpid()))) {
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
  }
  // PQ_KEEP_SHOTS=1 keeps the pictures to look at.
  ~TempDir() {
    if (!std::getenv("PQ_KEEP_SHOTS")) std::filesystem::remove_all(path);
  }
};

// Runs the client on `scene` for `frames` frames and reads its screenshot.
// One run after the other: two virtual servers racing for a display number is flaky.
Picture shoot(const std::string& content, const std::string& scene, const TempDir& dir, int frames = 30) {
  std::filesystem::path png = dir.path / (scene + ".png");
  // The system's GL driver and D-Bus leak at exit under the leak checker,
  // so the client runs with address checks only.
  std::string command =
      std::string("SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 ") + PQ_XVFB_RUN +
      " -a -s '-screen 0 1024x768x24' " + PQ_CLIENT_BINARY + " --content '" + content + "' --scene " + scene +
      " --frames " + std::to_string(frames) + " --store '" + (dir.path / "store").string() + "' --status-line --screenshot '" +
      png.string() + "' > '" + (dir.path / "out.txt").string() + "' 2>&1";
  Picture p;
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  int channels = 0;
  unsigned char* pixels = stbi_load(png.string().c_str(), &p.width, &p.height, &channels, 3);
  EXPECT_NE(pixels, nullptr) << png;
  if (pixels) p.rgb.assign(pixels, pixels + p.width * p.height * 3);
  stbi_image_free(pixels);
  return p;
}

void write_json(const std::filesystem::path& file, const nlohmann::json& doc) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file) << doc.dump(1);
}

TEST(ClientScreenshotTest, FixtureScenesRenderALitViewAndTheHud) {
  struct Probe {
    int x, y;  // from the top-left, in the 405 x 720 window
    int r, g, b;
  };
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
  TempDir dir("shot");
  for (const Case& c : cases) {
    Picture p = shoot(c.content, c.scene, dir);
    ASSERT_FALSE(p.rgb.empty());
    EXPECT_EQ(p.width, kWidth);
    EXPECT_EQ(p.height, kHeight);
    std::set<uint32_t> colors;
    for (int i = 0; i < p.width * p.height; ++i)
      colors.insert(p.rgb[i * 3] << 16 | p.rgb[i * 3 + 1] << 8 | p.rgb[i * 3 + 2]);
    // Shading, the grid and text give many colours; a failed draw gives one.
    EXPECT_GT(colors.size(), 50u) << c.scene;
    for (const Probe& probe : c.probes) {
      const unsigned char* px = p.at(probe.x, probe.y);
      EXPECT_NEAR(px[0], probe.r, 12) << c.scene << " at " << probe.x << "," << probe.y;
      EXPECT_NEAR(px[1], probe.g, 12) << c.scene << " at " << probe.x << "," << probe.y;
      EXPECT_NEAR(px[2], probe.b, 12) << c.scene << " at " << probe.x << "," << probe.y;
    }
  }
}

// Where a world point lands in the window, seen by a camera at `eye` looking
// along +Z with the renderer's projection (60 degrees, 0.3 to 1000 m).
glm::ivec2 on_screen(vec3 eye, vec3 point) {
  glm::mat4 view = glm::scale(glm::mat4(1.0f), vec3(1, 1, -1)) * glm::translate(glm::mat4(1.0f), -eye);
  glm::mat4 projection = glm::perspective(glm::radians(60.0f), float(kWidth) / kHeight, 0.3f, 1000.0f);
  vec4 clip = projection * view * vec4(point, 1.0f);
  vec2 ndc = vec2(clip) / clip.w;
  return {static_cast<int>((ndc.x * 0.5f + 0.5f) * kWidth), static_cast<int>((0.5f - ndc.y * 0.5f) * kHeight)};
}

// The two-bone strip of the skinning tests, written as a .glb, drawn by the
// client: straight at rest, its tip turned 90 degrees to the left while the
// "bend" clip plays; the GPU skins it where the CPU reference says.
TEST(ClientScreenshotTest, ASkinnedModelIsDrawnInTheClipsPose) {
  TempDir dir("skin");
  std::filesystem::create_directories(dir.path / "models");
  ASSERT_TRUE(test::write_glb(test::two_bone_strip(), (dir.path / "models/strip.glb").string()));
  write_json(dir.path / "assets.json",
             {{"assets",
               {{{"name", "strip_mesh"}, {"kind", "mesh"}, {"file", "models/strip.glb"}, {"node", "Strip"}},
                {{"name", "bend"}, {"kind", "animation_clip"}, {"length", 1}, {"loop", true}}}}});
  const vec3 eye{0, 1, -3};
  auto scene = [&](bool bent) {
    nlohmann::json strip = {{"name", "Strip"}, {"components", {{{"type", "MeshRenderer"}, {"fields", {{"mesh", "strip_mesh"}}}}}}};
    if (bent) strip["components"].push_back({{"type", "ClipPlayer"}, {"fields", {{"clip", "bend"}}}});
    return nlohmann::json{
        {"objects",
         {{{"name", "Camera"}, {"position", {eye.x, eye.y, eye.z}},
           {"components", {{{"type", "Camera"}, {"fields", {{"clear_color", {0, 0, 0, 1}}}}}}}},
          {{"name", "Sun"}, {"rotation", {30, 0, 0}}, {"components", {{{"type", "Light"}, {"fields", {{"shadows", "none"}}}}}}},
          strip}}};
  };
  write_json(dir.path / "scenes/Straight.json", scene(false));
  write_json(dir.path / "scenes/Bent.json", scene(true));
  Picture straight = shoot(dir.path.string(), "Straight", dir, 5);
  Picture bent = shoot(dir.path.string(), "Bent", dir, 5);
  ASSERT_FALSE(straight.rgb.empty());
  ASSERT_FALSE(bent.rgb.empty());
  struct Probe {
    const char* what;
    vec3 point;
    bool straight, bent;  // drawn there in each picture
  } probes[] = {
      {"the root half", {0.0f, 0.5f, 0}, true, true},
      {"the tip when straight", {0.0f, 1.8f, 0}, true, false},
      {"the tip when bent", {-0.8f, 1.0f, 0}, false, true},
  };
  for (const Probe& p : probes) {
    glm::ivec2 px = on_screen(eye, p.point);
    EXPECT_EQ(straight.brightness(px.x, px.y) > 30, p.straight) << p.what << " at " << px.x << "," << px.y;
    EXPECT_EQ(bent.brightness(px.x, px.y) > 30, p.bent) << p.what << " at " << px.x << "," << px.y;
  }
}

// The shipped main scene with its sun's shadow mode set each way: hard and
// soft shadows darken the ground where the cat and the things around it
// shade it; none leaves it lit.
TEST(ClientScreenshotTest, TheShadowModeChangesTheMainScene) {
  TempDir dir("shadow");
  std::filesystem::copy(PQ_CONTENT_DIR, dir.path / "content", std::filesystem::copy_options::recursive);
  std::filesystem::path main = dir.path / "content/scenes/MainScene.json";
  nlohmann::json scene = nlohmann::json::parse(std::ifstream(main));
  nlohmann::json* sun = nullptr;
  for (auto& o : scene["objects"])
    if (o["name"] == "Sun") sun = &o;
  ASSERT_NE(sun, nullptr);
  Picture shots[3];
  const char* modes[] = {"none", "hard", "soft"};
  for (int i = 0; i < 3; ++i) {
    (*sun)["components"][0]["fields"]["shadows"] = modes[i];
    write_json(main, scene);
    shots[i] = shoot((dir.path / "content").string(), "MainScene", dir, 20);
    ASSERT_EQ(shots[i].rgb.size(), size_t{kWidth} * kHeight * 3) << modes[i];
  }
  // Only the 3D view below the HUD: the HUD is the same in each.
  auto darker = [&](const Picture& a, const Picture& b) {
    int count = 0;
    for (int y = kHeight / 3; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) count += a.brightness(x, y) + 60 < b.brightness(x, y);
    return count;
  };
  EXPECT_GT(darker(shots[1], shots[0]), 500) << "hard shadows";
  EXPECT_GT(darker(shots[2], shots[0]), 500) << "soft shadows";
  EXPECT_EQ(darker(shots[0], shots[1]), 0) << "no shadows darker than hard ones";
  EXPECT_NE(shots[1].rgb, shots[2].rgb) << "soft shadows are filtered";

  // Above the horizon, between the HUD and the hills, the sky dome shows its
  // own colours, unfogged: not the clear colour the distance fog fades into.
  const nlohmann::json* clear = nullptr;
  for (const auto& o : scene["objects"])
    if (o["name"] == "Camera") clear = &o["components"][0]["fields"]["clear_color"];
  ASSERT_NE(clear, nullptr);
  int sky = 0, cleared = 0;
  for (int y = kHeight * 42 / 100; y < kHeight * 46 / 100; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const unsigned char* px = shots[0].at(x, y);
      if (px[2] > px[0] + 40 && px[2] > px[1]) ++sky;
      bool same = true;
      for (int c = 0; c < 3; ++c) same = same && std::abs(px[c] - (*clear)[c].get<float>() * 255.0f) < 4.0f;
      cleared += same;
    }
  EXPECT_GT(sky, kWidth * 10) << "the sky shows above the horizon";
  EXPECT_LT(cleared, sky / 10) << "the sky is the clear colour";
}

}  // namespace
}  // namespace pq
