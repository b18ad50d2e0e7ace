/*
 * Checks load_glb from three sides: a small model written by write_glb must come back equal and
 * still bend correctly, the shipped models must use unlit materials only for the sky, and files
 * that can't be loaded must give null and a message.
 */
#include "platform/render/gltf_loader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "client/glb_writer.h"
#include "platform/render/strip_model.h"

namespace pq {
namespace {

// The process id keeps test runs going on at the same time from sharing a file. Removing the file
// is left to the caller.
std::filesystem::path temp_file(const std::string& name) {
  return std::filesystem::temp_directory_path() / ("pawquest-" + std::to_string(getpid()) + "-" + name);
}

Model textured_strip() {
  Model m = test::two_bone_strip();
  // Four RGBA pixels: red and green, then blue and white.
  m.images.push_back({"stripes", 2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255}});
  m.materials[0].image = 0;
  m.materials[0].unlit = true;
  return m;
}

TEST(GltfLoaderTest, ABinaryFileReadsBackAsItWasWritten) {
  Model written = textured_strip();
  std::string path = temp_file("strip.glb").string();
  ASSERT_TRUE(test::write_glb(written, path));
  std::string error;
  auto read = load_glb(path, error);
  // Removed before the result is checked, so a failed load leaves no file behind.
  std::filesystem::remove(path);
  ASSERT_TRUE(read) << error;

  ASSERT_EQ(read->nodes.size(), 3u);
  EXPECT_EQ(read->find_node("Tip"), 2);
  EXPECT_EQ(read->nodes[2].parent, 1);
  EXPECT_EQ(read->nodes[2].translation, vec3(0, 1, 0));
  EXPECT_EQ(read->nodes[0].skin, 0);
  ASSERT_EQ(read->skins.size(), 1u);
  EXPECT_EQ(read->skins[0].joints, (std::vector<int>{1, 2}));
  // Exact comparison holds here and for the vertex data below, because the floats are stored in
  // binary unchanged.
  EXPECT_EQ(read->skins[0].inverse_bind[1], written.skins[0].inverse_bind[1]);

  const ModelPrimitive& p = read->meshes[0].primitives[0];
  const ModelPrimitive& w = written.meshes[0].primitives[0];
  EXPECT_EQ(p.positions, w.positions);
  EXPECT_EQ(p.uvs, w.uvs);
  EXPECT_EQ(p.joints, w.joints);
  EXPECT_EQ(p.weights, w.weights);
  EXPECT_EQ(p.indices, w.indices);

  ASSERT_NE(read->find_animation("swing"), nullptr);
  // The file has no field for a clip's length, so the loader must work it out.
  EXPECT_FLOAT_EQ(read->find_animation("swing")->length, 1.0f);
  EXPECT_EQ(read->animations.size(), written.animations.size());

  ASSERT_EQ(read->materials.size(), 1u);
  EXPECT_EQ(read->materials[0].image, 0);
  // The colour passes through JSON as decimal text, hence the small tolerance.
  EXPECT_NEAR(read->materials[0].base_color.g, 0.2f, 1e-6f);
  EXPECT_TRUE(read->materials[0].unlit);
  EXPECT_TRUE(read->materials[0].double_sided);
  ASSERT_EQ(read->images.size(), 1u);
  // PNG is lossless, so the pixels must match byte for byte.
  EXPECT_EQ(read->images[0].rgba, written.images[0].rgba);

  // The file's skin bends the way the written one does.
  Pose pose = rest_pose(*read);
  sample_animation(*read->find_animation("bend"), 0.0f, pose);
  std::vector<mat4> joints = joint_matrices(*read, 0, model_transforms(*read, pose));
  // Uses the loaded vertices, joints, weights and matrices together, so a mix-up in any of them
  // would move this corner.
  vec3 tip = skin_position(p, 5, joints);
  EXPECT_NEAR(tip.x, -1.0f, 1e-5f);
  EXPECT_NEAR(tip.y, 1.2f, 1e-5f);
}

// Unlit materials take no light or fog and draw behind everything: only the
// sky dome's may be one.
TEST(GltfLoaderTest, OnlyTheShippedSkyIsUnlit) {
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(PQ_CONTENT_DIR) / "models")) {
    if (entry.path().extension() != ".glb") continue;
    std::string error;
    auto model = load_glb(entry.path().string(), error);
    ASSERT_TRUE(model) << entry.path() << ": " << error;
    // The comparison works both ways: a lit sky material fails just as an unlit one elsewhere
    // does.
    for (const ModelMaterial& m : model->materials)
      EXPECT_EQ(m.unlit, entry.path().stem() == "sky") << entry.path() << ": " << m.name;
  }
}

TEST(GltfLoaderTest, FilesThatAreNotModelsSayWhy) {
  std::string text = temp_file("not.glb").string();
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // load.
  std::ofstream(text) << "{\"hello\": 1}";
  for (const std::string& path : {text, temp_file("missing.glb").string()}) {
    // A fresh string for each file, so the first one's message can't pass for the second's.
    std::string error;
    EXPECT_EQ(load_glb(path, error), nullptr) << path;
    EXPECT_FALSE(error.empty()) << path;
  }
  std::filesystem::remove(text);
}

}  // namespace
}  // namespace pq
