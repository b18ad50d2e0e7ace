#pragma once
// GPU copies of the models and pictures the content's assets name (client
// only). A mesh asset names its file and node, a texture asset a file and an
// image in it (docs/models.md):
//   { "name": "cat_mesh", "kind": "mesh", "file": "models/cat.glb", "node": "cat" }
//   { "name": "cat_orange", "kind": "texture", "file": "models/cat.glb", "image": "cat_orange" }
// Files load on first use and stay for the renderer's life; a file that
// cannot be read, or a node or image it lacks, is logged once and the asset
// draws as before (a stand-in shape, an untextured material).

#include <GLES3/gl3.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/render/model.h"
#include "platform/runtime/assets.h"

namespace pq {

class Content;
class Log;

struct GlPrimitive {
  GLuint vao = 0;
  GLuint buffers[2] = {0, 0};  // vertices, indices
  GLsizei count = 0;            // indices
  int material = -1;
  bool skinned = false;
  vec3 center{0.0f};  // bounds in the model's frame, at rest
  float radius = 0.0f;
};

struct GlModelFile {
  std::shared_ptr<const Model> model;
  std::vector<std::vector<GlPrimitive>> meshes;  // per model mesh
  std::vector<GLuint> images;                    // per model image; 0 when unreadable
};

// What a mesh asset draws: one node of a file.
struct MeshModel {
  const GlModelFile* file = nullptr;
  int node = -1;
  int mesh = -1;
  int skin = -1;  // -1: placed by the node's transform, else skinned
  vec3 center{0.0f};  // bounds of the node's primitives in the model's frame
  float radius = 0.0f;
  mat4 rest{1.0f};  // the node in the model's frame at rest (places a still model)
};

// A vertex of a model on the GPU.
struct GlModelVertex {
  vec3 position;
  vec3 normal;
  vec2 uv;
  vec4 joints;
  vec4 weights;
};

class GlModels {
 public:
  GlModels(const Content& content, Log& log) : content_(content), log_(log) {}
  ~GlModels();
  GlModels(const GlModels&) = delete;
  GlModels& operator=(const GlModels&) = delete;

  // The model of mesh asset `name`; null when it names no file or fails.
  const MeshModel* mesh(const std::string& name);
  // The image texture asset `name` names; 0 when it has none.
  GLuint texture(const std::string& name);

 private:
  const GlModelFile* file(const std::string& relative, const std::string& asset);
  std::optional<ModelPart> part_of(const std::string& name);

  const Content& content_;
  Log& log_;
  std::map<std::string, std::unique_ptr<GlModelFile>> files_;  // null: failed
  std::map<std::string, std::unique_ptr<MeshModel>> meshes_;   // null: none
  std::map<std::string, GLuint> textures_;                     // 0: none
  std::vector<GLuint> owned_textures_;
};

// Uploads RGBA pixels as a linearly filtered, repeating texture, mipmapped
// when asked (atlases of flat cells are not: their cells would bleed).
GLuint upload_texture(int width, int height, const uint8_t* rgba, bool mipmaps = false);

}  // namespace pq
