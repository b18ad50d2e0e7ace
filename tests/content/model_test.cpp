#include <gtest/gtest.h>
#include <tiny_gltf.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "platform/runtime/content.h"
#include "platform/runtime/log.h"

// The shipped models as the client meets them: glTF binaries named by the
// mesh, texture and clip assets of content/assets.json.

namespace pq {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path kContent = PQ_CONTENT_DIR;
const fs::path kRepo = fs::path(PQ_CONTENT_DIR).parent_path();

struct Shipped {
  Shipped() : content(kContent) {
    log.set_echo(false);
    EXPECT_TRUE(content.load(log));
  }
  // Each file loaded once; a failure is reported by the test that loads it.
  const tinygltf::Model* model(const std::string& file) {
    auto it = models.find(file);
    if (it != models.end()) return &it->second;
    tinygltf::TinyGLTF loader;
    tinygltf::Model m;
    std::string err, warn;
    if (!loader.LoadBinaryFromFile(&m, &err, &warn, (kContent / file).string())) {
      ADD_FAILURE() << file << ": " << err;
      return nullptr;
    }
    EXPECT_EQ(warn, "") << file;
    return &models.emplace(file, std::move(m)).first->second;
  }
  Content content;
  Log log;
  std::map<std::string, tinygltf::Model> models;
};

std::vector<fs::path> model_files() {
  std::vector<fs::path> files;
  for (auto& e : fs::directory_iterator(kContent / "models"))
    if (e.path().extension() == ".glb") files.push_back(e.path());
  std::sort(files.begin(), files.end());
  return files;
}

// Every model file loads, and every primitive carries what the renderer
// draws with: positions, normals, texture coordinates and a textured
// material; skinned meshes their joints and weights.
TEST(ModelTest, EveryModelFileLoadsWithWhatTheRendererNeeds) {
  Shipped s;
  auto files = model_files();
  ASSERT_FALSE(files.empty());
  for (auto& path : files) {
    std::string file = fs::relative(path, kContent).string();
    SCOPED_TRACE(file);
    const tinygltf::Model* m = s.model(file);
    if (!m) continue;
    EXPECT_FALSE(m->meshes.empty());
    for (auto& node : m->nodes) {
      if (node.mesh < 0) continue;
      for (auto& prim : m->meshes[node.mesh].primitives) {
        for (const char* attr : {"POSITION", "NORMAL", "TEXCOORD_0"})
          EXPECT_TRUE(prim.attributes.count(attr)) << node.name << " lacks " << attr;
        bool skinned = node.skin >= 0;
        EXPECT_EQ(prim.attributes.count("JOINTS_0") == 1, skinned) << node.name;
        EXPECT_EQ(prim.attributes.count("WEIGHTS_0") == 1, skinned) << node.name;
        ASSERT_GE(prim.material, 0) << node.name;
        EXPECT_GE(m->materials[prim.material].pbrMetallicRoughness.baseColorTexture.index, 0) << node.name;
      }
    }
  }
}

TEST(ModelTest, AnAssetWithoutItsFileSaysWhatIsMissing) {
  AssetRegistry r;
  ASSERT_FALSE(r.load(json::parse(R"({"assets": [
      {"name": "a", "kind": "mesh", "node": "a"},
      {"name": "b", "kind": "texture", "file": "models/b.glb", "image": ""},
      {"name": "c", "kind": "audio_clip"}]})")));
  std::string problem;
  EXPECT_FALSE(model_part(*r.find("a"), problem));
  EXPECT_EQ(problem, "asset \"a\": \"file\" expected a non-empty text");
  EXPECT_FALSE(model_part(*r.find("b"), problem));
  EXPECT_EQ(problem, "asset \"b\": \"image\" expected a non-empty text");
  EXPECT_FALSE(model_part(*r.find("c"), problem));
}

bool on_path(const char* tool) {
  return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// The checked-in models are exactly what the generator makes.
TEST(ModelTest, GeneratorRemakesTheCheckedInFiles) {
  if (!on_path("python3")) GTEST_SKIP() << "python3 is not installed: the generator cannot run";
  std::string cmd = "python3 " + (kRepo / "tools/models/make_models.py").string() + " --check " +
                    (kContent / "models").string() + " 2>&1";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << "run scripts/make-models.sh and commit the result";
}

// The Khronos validator finds no error in any model. The set-up script
// installs it with npm into .cache/ the first time and does nothing after.
TEST(ModelTest, KhronosValidatorFindsNoErrors) {
  if (!on_path("node")) GTEST_SKIP() << "node is not installed: the glTF validator cannot run";
  fs::path validator = kRepo / ".cache/gltf-validator";
  std::string setup = (kRepo / "scripts/setup-gltf-validator.sh").string() + " >&2";
  ASSERT_EQ(std::system(setup.c_str()), 0) << "scripts/setup-gltf-validator.sh could not install the validator";
  std::string cmd = "node " + (kRepo / "tools/models/validate.js").string() + " " + validator.string();
  for (auto& f : model_files()) cmd += " " + f.string();
  EXPECT_EQ(std::system((cmd + " >&2").c_str()), 0);
}

}  // namespace
}  // namespace pq
