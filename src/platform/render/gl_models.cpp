/*
 * Turns asset names into things the renderer can draw, loading a model file and uploading its
 * buffers and pictures on the first request. mesh() and texture() look in their own cache, then
 * ask part_of() for the file and part name and file() for the uploaded file, which assets of both
 * kinds share. Failures are cached as null or 0, so they are neither retried nor logged again. The
 * lookups and the destructor need a current GL context.
 */
#include "platform/render/gl_models.h"

#include <cstddef>

#include "platform/render/gl_program.h"
#include "platform/render/gltf_loader.h"
#include "platform/runtime/content.h"
#include "platform/base/log.h"

namespace pq {

namespace {

// Normals must be as many as positions, since they are read without a check; UVs, joints and
// weights may be empty and then become zeros, so one vertex layout serves still and skinned
// models.
GlPrimitive upload(const ModelPrimitive& p) {
  GlPrimitive g;
  std::vector<GlModelVertex> vertices(p.positions.size());
  vec3 lo(1e30f), hi(-1e30f);
  for (size_t i = 0; i < vertices.size(); ++i) {
    GlModelVertex& v = vertices[i];
    v.position = p.positions[i];
    v.normal = p.normals[i];
    v.uv = p.uvs.empty() ? vec2(0.0f) : p.uvs[i];
    v.joints = p.joints.empty() ? vec4(0.0f) : p.joints[i];
    v.weights = p.weights.empty() ? vec4(0.0f) : p.weights[i];
    lo = glm::min(lo, v.position);
    hi = glm::max(hi, v.position);
  }
  g.center = (lo + hi) * 0.5f;
  // Half the box's diagonal, so the sphere holds its corners: a 2 by 2 by 1 box gives 3 / 2 = 1.5.
  g.radius = glm::length(hi - lo) * 0.5f;
  g.count = static_cast<GLsizei>(p.indices.size());
  g.material = p.material;
  g.skinned = !p.joints.empty();
  glGenVertexArrays(1, &g.vao);
  glGenBuffers(2, g.buffers);
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.buffers[0]);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(GlModelVertex)),
               vertices.data(), GL_STATIC_DRAW);
  const GLsizei stride = sizeof(GlModelVertex);
  // Locations as in the renderer's shader; colour (2) stays a constant.
  float_attribute(0, 3, stride, offsetof(GlModelVertex, position));
  float_attribute(1, 3, stride, offsetof(GlModelVertex, normal));
  float_attribute(3, 2, stride, offsetof(GlModelVertex, uv));
  float_attribute(4, 4, stride, offsetof(GlModelVertex, joints));
  float_attribute(5, 4, stride, offsetof(GlModelVertex, weights));
  // The vertex array records this binding, so it must come before the unbind below; draws then
  // need only the vertex array.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.buffers[1]);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(p.indices.size() * sizeof(uint32_t)),
               p.indices.data(), GL_STATIC_DRAW);
  glBindVertexArray(0);
  return g;
}

}  // namespace

GLuint upload_texture(int width, int height, const uint8_t* rgba, bool mipmaps) {
  GLuint t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
  // Without mipmaps, a mipmap filter would leave the texture incomplete and it would not sample
  // properly.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  glBindTexture(GL_TEXTURE_2D, 0);
  return t;
}

GlModels::~GlModels() {
  for (auto& [name, f] : files_) {
    if (!f) continue;
    for (auto& mesh : f->meshes)
      for (GlPrimitive& p : mesh) {
        glDeleteBuffers(2, p.buffers);
        glDeleteVertexArrays(1, &p.vao);
      }
  }
  // textures_ and each file's images hold copies of these names, so deleting from this list alone
  // frees each texture once.
  if (!owned_textures_.empty())
    glDeleteTextures(static_cast<GLsizei>(owned_textures_.size()), owned_textures_.data());
}

// Keyed by path alone; `asset` only words the log line, so a bad file is reported under the first
// asset that asked for it.
const GlModelFile* GlModels::file(const std::string& relative, const std::string& asset) {
  auto it = files_.find(relative);
  if (it != files_.end()) return it->second.get();
  std::string error;
  auto model = load_glb((content_.root() / relative).string(), error);
  std::unique_ptr<GlModelFile> f;
  if (!model) {
    log_.line("assets.json: \"" + asset + "\": " + relative + ": " + error);
  } else {
    f = std::make_unique<GlModelFile>();
    f->model = model;
    for (const ModelMesh& m : model->meshes) {
      f->meshes.emplace_back();
      for (const ModelPrimitive& p : m.primitives) f->meshes.back().push_back(upload(p));
    }
    for (const ModelImage& img : model->images) {
      GLuint t = img.rgba.empty() ? 0 : upload_texture(img.width, img.height, img.rgba.data(), img.mipmaps);
      if (t) owned_textures_.push_back(t);
      // Pushed even when 0, to keep indices in step with the model's images.
      f->images.push_back(t);
    }
  }
  // The map owns the file through a pointer, so the address handed out stays good as more files
  // load; MeshModel::file relies on that.
  return (files_[relative] = std::move(f)).get();
}

// The file and node or image an asset names; none for an asset without a
// file (not modelled: drawn as before), logged when the entry is half made.
std::optional<ModelPart> GlModels::part_of(const std::string& name) {
  const AssetEntry* asset = content_.assets().find(name);
  if (!asset || !asset->data.contains("file")) return std::nullopt;
  std::string problem;
  auto part = model_part(*asset, problem);
  if (!part) log_.line("assets.json: " + problem);
  return part;
}

const MeshModel* GlModels::mesh(const std::string& name) {
  auto it = meshes_.find(name);
  if (it != meshes_.end()) return it->second.get();
  std::unique_ptr<MeshModel> out;
  auto part = part_of(name);
  if (const GlModelFile* f = part ? file(part->file, name) : nullptr) {
    int index = f->model->find_node(part->name);
    if (index < 0 || f->model->nodes[index].mesh < 0) {
      log_.line("assets.json: mesh \"" + name + "\": " + part->file + " has no node \"" + part->name +
                "\" with a mesh");
    } else {
      out = std::make_unique<MeshModel>();
      out->file = f;
      out->node = index;
      out->mesh = f->model->nodes[index].mesh;
      out->skin = f->model->nodes[index].skin;
      out->rest = model_transforms(*f->model, rest_pose(*f->model))[index];
      vec3 lo(1e30f), hi(-1e30f);
      for (const GlPrimitive& p : f->meshes[out->mesh]) {
        // Boxes each primitive's sphere, and the result is wrapped in a sphere again: looser than
        // the vertices need, but it holds them. One primitive of radius 1 gives a box of side 2
        // and a radius of about 1.73.
        lo = glm::min(lo, p.center - vec3(p.radius));
        hi = glm::max(hi, p.center + vec3(p.radius));
      }
      out->center = (lo + hi) * 0.5f;
      out->radius = glm::length(hi - lo) * 0.5f;
    }
  }
  return (meshes_[name] = std::move(out)).get();
}

GLuint GlModels::texture(const std::string& name) {
  auto it = textures_.find(name);
  if (it != textures_.end()) return it->second;
  GLuint t = 0;
  auto part = part_of(name);
  if (const GlModelFile* f = part ? file(part->file, name) : nullptr) {
    for (size_t i = 0; i < f->model->images.size(); ++i)
      if (f->model->images[i].name == part->name) t = f->images[i];
    if (!t)
      log_.line("assets.json: texture \"" + name + "\": " + part->file + " has no image \"" + part->name + "\"");
  }
  return textures_[name] = t;
}

}  // namespace pq
