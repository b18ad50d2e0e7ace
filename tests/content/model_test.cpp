#include <gtest/gtest.h>
#include <tiny_gltf.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "platform/runtime/content.h"
#include "platform/base/log.h"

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

const tinygltf::Node* find_node(const tinygltf::Model& m, const std::string& name) {
  for (auto& n : m.nodes)
    if (n.name == name) return &n;
  return nullptr;
}

const tinygltf::Animation* find_animation(const tinygltf::Model& m, const std::string& name) {
  for (auto& a : m.animations)
    if (a.name == name) return &a;
  return nullptr;
}

// The time of an animation's last key: its length as the client plays it.
float duration(const tinygltf::Model& m, const tinygltf::Animation& a) {
  float end = 0.0f;
  for (auto& s : a.samplers) end = std::max(end, static_cast<float>(m.accessors[s.input].maxValues[0]));
  return end;
}

const float* floats(const tinygltf::Model& m, int accessor) {
  const auto& acc = m.accessors[accessor];
  const auto& view = m.bufferViews[acc.bufferView];
  return reinterpret_cast<const float*>(m.buffers[view.buffer].data.data() + view.byteOffset + acc.byteOffset);
}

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

// Every mesh and texture asset the game names resolves to a node with a mesh
// or to an image of its file.
TEST(ModelTest, EveryMeshAndTextureAssetResolves) {
  Shipped s;
  int meshes = 0;
  for (auto& [name, entry] : s.content.assets().entries()) {
    if (entry.kind != AssetKind::Mesh && entry.kind != AssetKind::Texture) continue;
    SCOPED_TRACE(name);
    std::string problem;
    auto part = model_part(entry, problem);
    ASSERT_TRUE(part) << problem;
    const tinygltf::Model* m = s.model(part->file);
    if (!m) continue;
    if (entry.kind == AssetKind::Mesh) {
      ++meshes;
      const tinygltf::Node* node = find_node(*m, part->name);
      ASSERT_NE(node, nullptr) << part->file << " has no node " << part->name;
      EXPECT_GE(node->mesh, 0) << part->name << " has no mesh";
    } else {
      bool found = false;
      for (auto& img : m->images) found = found || img.name == part->name;
      EXPECT_TRUE(found) << part->file << " has no image " << part->name;
    }
  }
  EXPECT_GT(meshes, 0);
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

// Every animation clip asset is an animation of some model, as long as the
// asset says wherever it appears (the game times bites and deaths by it);
// looping clips end where they begin, so they never jump at the seam.
TEST(ModelTest, EveryClipAssetIsAnAnimationAsLongAsItsAsset) {
  Shipped s;
  std::map<std::string, int> found;
  for (auto& path : model_files()) {
    std::string file = fs::relative(path, kContent).string();
    const tinygltf::Model* m = s.model(file);
    if (!m) continue;
    for (auto& a : m->animations) {
      SCOPED_TRACE(file + ": " + a.name);
      // An animation no clip asset names yet is only unused data.
      const AssetEntry* entry = s.content.assets().find(a.name);
      if (!entry || entry->kind != AssetKind::AnimationClip) continue;
      ++found[a.name];
      EXPECT_NEAR(duration(*m, a), entry->data.value("length", 1.0f), 1e-4);
      if (!entry->data.value("loop", false)) continue;
      for (auto& ch : a.channels) {
        const auto& sampler = a.samplers[ch.sampler];
        const auto& out = m->accessors[sampler.output];
        size_t n = out.type == TINYGLTF_TYPE_VEC4 ? 4 : 3;
        const float* v = floats(*m, sampler.output);
        for (size_t k = 0; k < n; ++k)
          EXPECT_NEAR(v[k], v[(out.count - 1) * n + k], 1e-3)
              << "channel of node " << m->nodes[ch.target_node].name << " " << ch.target_path;
      }
    }
  }
  for (auto& [name, entry] : s.content.assets().entries()) {
    if (entry.kind != AssetKind::AnimationClip) continue;
    EXPECT_TRUE(found.count(name)) << name << " is on no model";
  }
}

// Walks every object of the shipped scenes and prefabs.
template <typename F>
void each_object(const json& o, F&& f) {
  f(o);
  if (o.contains("children"))
    for (auto& c : o["children"]) each_object(c, f);
}

template <typename F>
void each_shipped_object(F&& f) {
  std::string err;
  for (const char* dir : {"scenes", "prefabs"})
    for (auto& e : fs::directory_iterator(kContent / dir)) {
      auto doc = Content::read_json(e.path(), err);
      ASSERT_TRUE(doc) << err;
      std::string where = std::string(dir) + "/" + e.path().filename().string();
      if (doc->contains("objects"))
        for (auto& o : (*doc)["objects"]) each_object(o, [&](const json& obj) { f(where, obj); });
      if (doc->contains("object")) each_object((*doc)["object"], [&](const json& obj) { f(where, obj); });
    }
}

const json* component(const json& o, const std::string& type) {
  if (!o.contains("components")) return nullptr;
  for (auto& c : o["components"])
    if (c.value("type", "") == type) return &c;
  return nullptr;
}

// Every clip an object's clip player or animator can play is an animation of
// the very model that object draws (the client finds clips by name there).
TEST(ModelTest, EveryClipAnObjectPlaysIsOnTheModelItDraws) {
  Shipped s;
  const AssetRegistry& assets = s.content.assets();
  int checked = 0;
  each_shipped_object([&](const std::string& where, const json& o) {
    const json* renderer = component(o, "MeshRenderer");
    if (!renderer || !renderer->contains("fields") || !(*renderer)["fields"].contains("mesh")) return;
    std::vector<std::string> clips;
    if (const json* p = component(o, "ClipPlayer"); p && p->contains("fields")) {
      const json& f = (*p)["fields"];
      if (f.contains("clip") && f["clip"].is_string()) clips.push_back(f["clip"]);
      if (f.contains("clips"))
        for (auto& c : f["clips"]) clips.push_back(c);
    }
    if (const json* a = component(o, "Animator"); a && a->contains("fields")) {
      const AssetEntry* graph = assets.find((*a)["fields"].value("controller", ""));
      if (graph && graph->data.contains("states"))
        for (auto& st : graph->data["states"])
          if (st.contains("clip")) clips.push_back(st["clip"]);
    }
    if (clips.empty()) return;
    std::string mesh = (*renderer)["fields"]["mesh"];
    SCOPED_TRACE(where + ": " + o.value("name", "?") + " drawing " + mesh);
    const AssetEntry* m = assets.find(mesh);
    ASSERT_NE(m, nullptr);
    std::string problem;
    auto part = model_part(*m, problem);
    ASSERT_TRUE(part) << problem;
    const tinygltf::Model* model = s.model(part->file);
    if (!model) return;
    for (auto& clip : clips) {
      EXPECT_NE(find_animation(*model, clip), nullptr) << clip << " is not an animation of " << part->file;
      ++checked;
    }
  });
  EXPECT_GT(checked, 0);
}

// Components that drive a model (a `mainModel` field) name clips for it in
// their slots: each is an animation of the model that object draws.
TEST(ModelTest, EveryClipSlotIsOnTheModelItsComponentDrives) {
  Shipped s;
  const AssetRegistry& assets = s.content.assets();
  int checked = 0;
  std::string err;
  for (auto& e : fs::directory_iterator(kContent / "scenes")) {
    auto doc = Content::read_json(e.path(), err);
    ASSERT_TRUE(doc) << err;
    std::map<std::string, const json*> by_path;
    std::function<void(const json&, const std::string&)> index = [&](const json& o, const std::string& parent) {
      std::string path = parent.empty() ? o.value("name", "") : parent + "/" + o.value("name", "");
      by_path[path] = &o;
      if (o.contains("children"))
        for (auto& c : o["children"]) index(c, path);
    };
    for (auto& o : (*doc)["objects"]) index(o, "");
    for (auto& [path, o] : by_path) {
      if (!o->contains("components")) continue;
      for (auto& c : (*o)["components"]) {
        if (!c.contains("fields") || !c["fields"].contains("mainModel") || !c["fields"]["mainModel"].is_string()) continue;
        auto target = by_path.find(c["fields"]["mainModel"].get<std::string>());
        if (target == by_path.end()) continue;  // the scene loader reports a bad path
        const json* r = component(*target->second, "MeshRenderer");
        if (!r || !r->contains("fields") || !(*r)["fields"].contains("mesh")) continue;
        const AssetEntry* mesh = assets.find((*r)["fields"]["mesh"].get<std::string>());
        std::string problem;
        auto part = mesh ? model_part(*mesh, problem) : std::nullopt;
        const tinygltf::Model* model = part ? s.model(part->file) : nullptr;
        if (!model) continue;
        for (auto& [field, value] : c["fields"].items()) {
          if (!value.is_string()) continue;
          const AssetEntry* clip = assets.find(value.get<std::string>());
          if (!clip || clip->kind != AssetKind::AnimationClip) continue;
          EXPECT_NE(find_animation(*model, clip->name), nullptr)
              << e.path().filename() << ": " << path << " " << c.value("type", "") << "." << field << " = "
              << clip->name << " is not an animation of " << part->file;
          ++checked;
        }
      }
    }
  }
  EXPECT_GT(checked, 0);
}

// Everything MainScene can show at once stays inside the phone's budget of
// triangles and draw calls.
TEST(ModelTest, MainSceneFitsTheTriangleAndDrawCallBudget) {
  Shipped s;
  std::string err;
  auto doc = Content::read_json(kContent / "scenes/MainScene.json", err);
  ASSERT_TRUE(doc) << err;
  size_t triangles = 0, draws = 0;
  for (auto& root : (*doc)["objects"])
    each_object(root, [&](const json& o) {
      const json* r = component(o, "MeshRenderer");
      if (!r || !r->contains("fields") || !(*r)["fields"].contains("mesh")) return;
      const AssetEntry* e = s.content.assets().find((*r)["fields"]["mesh"].get<std::string>());
      std::string problem;
      auto part = e ? model_part(*e, problem) : std::nullopt;
      const tinygltf::Model* m = part ? s.model(part->file) : nullptr;
      const tinygltf::Node* node = m ? find_node(*m, part->name) : nullptr;
      if (!node || node->mesh < 0) return;
      for (auto& prim : m->meshes[node->mesh].primitives) {
        triangles += m->accessors[prim.indices].count / 3;
        ++draws;
      }
    });
  std::printf("MainScene: %zu triangles in %zu draw calls\n", triangles, draws);
  EXPECT_LE(triangles, 150000u);
  EXPECT_LE(draws, 150u);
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
  for (auto& f : model_files()) {
    cmd += ' ';  // not " " + ...: GCC 12 at -O3 warns falsely on that
    cmd += f.string();
  }
  EXPECT_EQ(std::system((cmd + " >&2").c_str()), 0);
}

}  // namespace
}  // namespace pq
