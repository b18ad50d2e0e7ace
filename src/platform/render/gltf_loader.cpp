/*
 * Turns a .glb file into the engine's own Model in one pass over the parsed document, copying
 * everything out so that nothing refers back to tinygltf afterwards. Accessor data goes through
 * read_floats, which yields an empty vector for whatever it cannot read; the callers decide
 * whether that is fatal, replaceable or a reason to skip. Mesh trouble rejects the whole file,
 * while an unusable animation channel or image is dropped on its own. Nodes, meshes, skins,
 * materials and images keep their order from the file, since they refer to each other by index.
 */
#include "platform/render/gltf_loader.h"

#include <tiny_gltf.h>

#include <cstring>
#include <glm/gtc/type_ptr.hpp>
#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtx/matrix_decompose.hpp>

namespace pq {

namespace {

// The accessor's elements as floats, `width` per element (normalised
// integers scaled to 0..1); empty when it cannot be read.
std::vector<float> read_floats(const tinygltf::Model& m, int index, int width) {
  // Elements are converted one component at a time: those past `width` are ignored and missing
  // ones stay 0, so a three-component translation read with width 4 gets 0 as its fourth value.
  // Index -1, used for an absent accessor, takes the same empty return as a broken one.
  std::vector<float> out;
  if (index < 0 || static_cast<size_t>(index) >= m.accessors.size()) return out;
  const tinygltf::Accessor& a = m.accessors[index];
  if (a.bufferView < 0 || static_cast<size_t>(a.bufferView) >= m.bufferViews.size()) return out;
  const tinygltf::BufferView& view = m.bufferViews[a.bufferView];
  if (view.buffer < 0 || static_cast<size_t>(view.buffer) >= m.buffers.size()) return out;
  const std::vector<unsigned char>& data = m.buffers[view.buffer].data;
  int components = tinygltf::GetNumComponentsInType(a.type);
  int size = tinygltf::GetComponentSizeInBytes(a.componentType);
  if (components <= 0 || size <= 0) return out;
  // A byteStride of 0 means the elements are tightly packed.
  size_t stride = view.byteStride ? view.byteStride : static_cast<size_t>(components * size);
  size_t start = view.byteOffset + a.byteOffset;
  // The last element needs only its own bytes, not a full stride. Three float vec3 at stride 16
  // need 16 * 2 + 12 = 44 bytes past the start, not 48. The count is tested first because count -
  // 1 would wrap around at 0.
  if (a.count == 0 || start + stride * (a.count - 1) + components * size > data.size()) return out;
  out.assign(a.count * width, 0.0f);
  for (size_t i = 0; i < a.count; ++i)
    for (int c = 0; c < std::min(components, width); ++c) {
      const unsigned char* p = data.data() + start + stride * i + c * size;
      float v = 0.0f;
      switch (a.componentType) {
        // Values are copied with memcpy because the byte address need not be aligned for their
        // type.
        case TINYGLTF_COMPONENT_TYPE_FLOAT: std::memcpy(&v, p, 4); break;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: v = *p; if (a.normalized) v /= 255.0f; break;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
          uint16_t u;
          std::memcpy(&u, p, 2);
          v = a.normalized ? u / 65535.0f : u;
          break;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
          uint32_t u;
          std::memcpy(&u, p, 4);
          v = static_cast<float>(u);
          break;
        }
        // Any other component type, such as signed integers, discards the whole accessor rather
        // than leaving zeros in it.
        default: return {};
      }
      out[i * width + c] = v;
    }
  return out;
}

template <typename V>
std::vector<V> read_vectors(const tinygltf::Model& m, int index) {
  constexpr int width = V::length();
  // The vector's length serves as the element width, so the float count divides evenly and an
  // unreadable accessor gives an empty result.
  std::vector<float> f = read_floats(m, index, width);
  std::vector<V> out(f.size() / width);
  for (size_t i = 0; i < out.size(); ++i)
    for (int c = 0; c < width; ++c) out[i][c] = f[i * width + c];
  return out;
}

int attribute(const tinygltf::Primitive& p, const char* name) {
  auto it = p.attributes.find(name);
  return it == p.attributes.end() ? -1 : it->second;
}

// On success each vertex array is either as long as the positions or, for texture coordinates and
// the joint and weight pair, empty. Only a wrong mode, missing positions or a bad index fails.
bool read_primitive(const tinygltf::Model& m, const tinygltf::Primitive& p, ModelPrimitive& out,
                    std::string& error) {
  if (p.mode != TINYGLTF_MODE_TRIANGLES) {
    error = "only triangle lists are drawn";
    return false;
  }
  out.positions = read_vectors<vec3>(m, attribute(p, "POSITION"));
  if (out.positions.empty()) {
    error = "no readable POSITION";
    return false;
  }
  size_t n = out.positions.size();
  out.normals = read_vectors<vec3>(m, attribute(p, "NORMAL"));
  out.uvs = read_vectors<vec2>(m, attribute(p, "TEXCOORD_0"));
  out.joints = read_vectors<vec4>(m, attribute(p, "JOINTS_0"));
  out.weights = read_vectors<vec4>(m, attribute(p, "WEIGHTS_0"));
  // Normals are filled with straight up instead of being left empty, so they can always be indexed
  // like the positions.
  if (out.normals.size() != n) out.normals.assign(n, vec3(0.0f, 1.0f, 0.0f));
  if (out.uvs.size() != n) out.uvs.clear();
  // Joints and weights mean nothing without each other, so a mismatch in one drops both and the
  // primitive carries no skinning data.
  if (out.joints.size() != n || out.weights.size() != n) {
    out.joints.clear();
    out.weights.clear();
  }
  if (p.indices >= 0) {
    for (float f : read_floats(m, p.indices, 1)) out.indices.push_back(static_cast<uint32_t>(f));
  } else {
    // A primitive without indices uses its vertices in order, so it gets the list 0, 1, 2 and so
    // on, and later code handles indexed geometry only.
    for (size_t i = 0; i < n; ++i) out.indices.push_back(static_cast<uint32_t>(i));
  }
  for (uint32_t i : out.indices)
    if (i >= n) {
      error = "an index past the vertices";
      return false;
    }
  out.material = p.material;
  return true;
}

}  // namespace

std::shared_ptr<const Model> load_glb(const std::string& path, std::string& error) {
  tinygltf::TinyGLTF loader;
  tinygltf::Model m;
  std::string warn;
  if (!loader.LoadBinaryFromFile(&m, &error, &warn, path)) {
    if (error.empty()) error = "cannot read it as glTF binary";
    return nullptr;
  }
  auto model = std::make_shared<Model>();
  for (const tinygltf::Node& n : m.nodes) {
    ModelNode node;
    node.name = n.name;
    node.mesh = n.mesh;
    node.skin = n.skin;
    for (int c : n.children) node.children.push_back(c);
    // A node has either a matrix or separate parts. Both glTF and glm store matrices column by
    // column, so the 16 numbers copy straight across before being split into translation, rotation
    // and scale; skew and perspective are discarded.
    if (n.matrix.size() == 16) {
      mat4 matrix;
      for (int i = 0; i < 16; ++i) glm::value_ptr(matrix)[i] = static_cast<float>(n.matrix[i]);
      vec3 skew;
      vec4 perspective;
      glm::decompose(matrix, node.scale, node.rotation, node.translation, skew, perspective);
    } else {
      if (n.translation.size() == 3) node.translation = vec3(n.translation[0], n.translation[1], n.translation[2]);
      // glTF stores x, y, z, w but glm's constructor takes w first: the identity [0, 0, 0, 1]
      // becomes quat(1, 0, 0, 0).
      if (n.rotation.size() == 4)
        node.rotation = quat(static_cast<float>(n.rotation[3]), static_cast<float>(n.rotation[0]),
                             static_cast<float>(n.rotation[1]), static_cast<float>(n.rotation[2]));
      if (n.scale.size() == 3) node.scale = vec3(n.scale[0], n.scale[1], n.scale[2]);
    }
    model->nodes.push_back(std::move(node));
  }
  // Parents need a second pass because a child may come later in the list than its parent.
  for (size_t i = 0; i < model->nodes.size(); ++i)
    for (int c : model->nodes[i].children)
      if (c >= 0 && static_cast<size_t>(c) < model->nodes.size()) model->nodes[c].parent = static_cast<int>(i);

  for (const tinygltf::Mesh& mesh : m.meshes) {
    ModelMesh out;
    out.name = mesh.name;
    for (size_t i = 0; i < mesh.primitives.size(); ++i) {
      ModelPrimitive p;
      std::string why;
      if (!read_primitive(m, mesh.primitives[i], p, why)) {
        error = "mesh \"" + mesh.name + "\" primitive " + std::to_string(i) + ": " + why;
        return nullptr;
      }
      out.primitives.push_back(std::move(p));
    }
    model->meshes.push_back(std::move(out));
  }

  for (const tinygltf::Skin& s : m.skins) {
    ModelSkin skin;
    skin.joints = s.joints;
    std::vector<float> f = read_floats(m, s.inverseBindMatrices, 16);
    // Each run of 16 floats is one joint's matrix, in the order of skin.joints. A skin without
    // readable matrices leaves inverse_bind empty.
    for (size_t j = 0; j + 16 <= f.size(); j += 16) skin.inverse_bind.push_back(glm::make_mat4(&f[j]));
    model->skins.push_back(std::move(skin));
  }

  for (const tinygltf::Animation& a : m.animations) {
    ModelAnimation anim;
    anim.name = a.name;
    for (const tinygltf::AnimationChannel& c : a.channels) {
      if (c.sampler < 0 || static_cast<size_t>(c.sampler) >= a.samplers.size()) continue;
      const tinygltf::AnimationSampler& s = a.samplers[c.sampler];
      ModelChannel ch;
      ch.node = c.target_node;
      if (c.target_path == "translation") ch.path = ModelChannel::Path::Translation;
      else if (c.target_path == "rotation") ch.path = ModelChannel::Path::Rotation;
      else if (c.target_path == "scale") ch.path = ModelChannel::Path::Scale;
      else continue;  // morph weights: not drawn
      ch.step = s.interpolation == "STEP";
      ch.times = read_floats(m, s.input, 1);
      // All three paths share vec4 values: rotations keep the file's x, y, z, w order,
      // translations and scales have 0 in w.
      ch.values = read_vectors<vec4>(m, s.output);
      // A cubic spline stores three values per key, so 2 keys come with 6 values and fail this
      // comparison.
      if (ch.times.empty() || ch.values.size() != ch.times.size()) continue;  // cubic splines too
      // The longest kept channel sets the length: channels ending at 1.0 and 1.5 give 1.5. Skipped
      // channels do not count.
      anim.length = std::max(anim.length, ch.times.back());
      anim.channels.push_back(std::move(ch));
    }
    model->animations.push_back(std::move(anim));
  }

  for (const tinygltf::Material& mat : m.materials) {
    ModelMaterial out;
    out.name = mat.name;
    const auto& pbr = mat.pbrMetallicRoughness;
    if (pbr.baseColorFactor.size() == 4)
      out.base_color = vec4(pbr.baseColorFactor[0], pbr.baseColorFactor[1], pbr.baseColorFactor[2],
                            pbr.baseColorFactor[3]);
    int texture = pbr.baseColorTexture.index;
    // The material keeps the image's index, not the texture's, so it points straight into
    // model->images.
    if (texture >= 0 && static_cast<size_t>(texture) < m.textures.size()) out.image = m.textures[texture].source;
    out.unlit = mat.extensions.count("KHR_materials_unlit") > 0;
    out.double_sided = mat.doubleSided;
    model->materials.push_back(std::move(out));
  }
  // tinygltf decodes every image to 8-bit RGBA unless asked to keep its channels.
  for (const tinygltf::Image& img : m.images) {
    ModelImage out;
    out.name = img.name;
    if (img.bits == 8 && img.component == 4 && img.width > 0 && img.height > 0 &&
        img.image.size() == static_cast<size_t>(img.width) * img.height * 4) {
      out.width = img.width;
      out.height = img.height;
      out.rgba = img.image;
    }
    // An image that fails the checks is still added, without pixels, so that later image indices
    // stay right.
    model->images.push_back(std::move(out));
  }
  for (const tinygltf::Texture& t : m.textures)
    if (t.source >= 0 && static_cast<size_t>(t.source) < model->images.size() && t.sampler >= 0 &&
        static_cast<size_t>(t.sampler) < m.samplers.size()) {
      int filter = m.samplers[t.sampler].minFilter;
      // One texture with a mipmapped minifying filter is enough to flag an image that several
      // textures share. The four such filters have consecutive values, which makes the range test
      // work.
      model->images[t.source].mipmaps |= filter >= TINYGLTF_TEXTURE_FILTER_NEAREST_MIPMAP_NEAREST &&
                                         filter <= TINYGLTF_TEXTURE_FILTER_LINEAR_MIPMAP_LINEAR;
    }
  return model;
}

}  // namespace pq
