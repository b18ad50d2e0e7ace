#pragma once
// A model as the renderer uses it: nodes, meshes, skins, animations,
// materials and images, read from a .glb by the client's loader
// (gltf_loader.h). Posing and skinning are plain math here, with no GL and no
// file access, so the headless tests check the same steps the client's
// vertex shader runs.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/math.h"

namespace pq {

using mat4 = glm::mat4;

struct ModelNode {
  std::string name;
  int parent = -1;
  std::vector<int> children;
  vec3 translation{0.0f};
  quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  vec3 scale{1.0f};
  int mesh = -1;
  int skin = -1;
};

struct ModelPrimitive {
  std::vector<vec3> positions;
  std::vector<vec3> normals;
  std::vector<vec2> uvs;      // empty: untextured
  std::vector<vec4> joints;   // skin joint indices (as floats); empty: not skinned
  std::vector<vec4> weights;
  std::vector<uint32_t> indices;  // triangles
  int material = -1;
};

struct ModelMesh {
  std::string name;
  std::vector<ModelPrimitive> primitives;
};

struct ModelSkin {
  std::vector<int> joints;  // nodes
  std::vector<mat4> inverse_bind;
};

struct ModelChannel {
  enum class Path { Translation, Rotation, Scale };
  int node = -1;
  Path path = Path::Translation;
  bool step = false;  // else linear
  std::vector<float> times;
  std::vector<vec4> values;  // xyz, or a rotation's xyzw
};

struct ModelAnimation {
  std::string name;
  float length = 0.0f;  // seconds, the last key
  std::vector<ModelChannel> channels;
};

struct ModelMaterial {
  std::string name;
  vec4 base_color{1.0f};
  int image = -1;  // base colour texture
  bool unlit = false;  // its own colour: no light, no fog, casts no shadow (the sky)
  bool double_sided = false;  // else its back faces are culled
};

struct ModelImage {
  std::string name;
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
  bool mipmaps = false;  // a texture using it asks for a mipmap filter
};

struct Model {
  std::vector<ModelNode> nodes;
  std::vector<ModelMesh> meshes;
  std::vector<ModelSkin> skins;
  std::vector<ModelAnimation> animations;
  std::vector<ModelMaterial> materials;
  std::vector<ModelImage> images;

  int find_node(std::string_view name) const;  // -1 when none
  const ModelAnimation* find_animation(std::string_view name) const;
};

// Node-local transforms, one per node of a model.
struct Pose {
  std::vector<vec3> translation;
  std::vector<quat> rotation;
  std::vector<vec3> scale;
};

Pose rest_pose(const Model& model);

// Sets the channels `animation` drives to their value at `time` (clamped to
// its keys); the rest of `pose` stays.
void sample_animation(const ModelAnimation& animation, float time, Pose& pose);

// Moves `pose` towards `other` by `weight` (0: unchanged, 1: other), node by
// node: positions and scales linearly, rotations along the shorter way.
void blend_pose(Pose& pose, const Pose& other, float weight);

// Each node's transform in the model's frame.
std::vector<mat4> model_transforms(const Model& model, const Pose& pose);

// A skin's joint matrices: a joint's model transform times its inverse bind.
std::vector<mat4> joint_matrices(const Model& model, int skin, const std::vector<mat4>& transforms);

// Where vertex `vertex` of `primitive` goes under `joints` (in the model's
// frame): the weighted sum of its joints' matrices applied to it.
vec3 skin_position(const ModelPrimitive& primitive, size_t vertex, const std::vector<mat4>& joints);

}  // namespace pq
