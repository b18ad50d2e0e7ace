/*
 * Turns an in-memory Model into a tinygltf document and saves it as one binary file. Vertex data,
 * indices, matrices, key frames and PNGs are all appended to buffer 0 through Writer, which
 * returns the index of the new view or accessor for the mesh, skin, animation or image to store.
 * Nodes, meshes, skins, images and materials keep the order of the Model's own vectors, so the
 * indices inside the Model carry over unchanged.
 */
#include "client/glb_writer.h"

#include <stb_image_write.h>
#include <tiny_gltf.h>

#include <cstring>
#include <glm/gtc/type_ptr.hpp>

namespace pq::test {

namespace {

// Buffer 0 must exist before bytes() is called; write_glb adds it right after making the Writer.
struct Writer {
  tinygltf::Model g;
  std::vector<unsigned char>& bytes() { return g.buffers[0].data; }

  // Pads the buffer to a multiple of 4 before appending, since glTF wants accessor data aligned to
  // its component size: after a 5-byte block the next one starts at 8. A target of 0 is for data
  // that is neither vertices nor indices.
  int view(const void* data, size_t size, int target) {
    while (bytes().size() % 4) bytes().push_back(0);
    tinygltf::BufferView v;
    v.buffer = 0;
    // Read after the padding and before the insert, or the view would point at the wrong bytes.
    v.byteOffset = bytes().size();
    v.byteLength = size;
    v.target = target;
    const auto* p = static_cast<const unsigned char*>(data);
    bytes().insert(bytes().end(), p, p + size);
    g.bufferViews.push_back(v);
    return static_cast<int>(g.bufferViews.size() - 1);
  }

  // Floats, `width` per element; with bounds when asked (positions need them).
  int floats(const float* data, size_t count, int width, int type, bool bounds = false, int target = 0) {
    // The count is in elements, not floats: 6 positions of width 3 take 72 bytes but count as 6.
    // The type has to match the width, as nothing here checks it.
    tinygltf::Accessor a;
    a.bufferView = view(data, count * width * sizeof(float), target);
    a.componentType = TINYGLTF_COMPONENT_TYPE_FLOAT;
    a.count = count;
    a.type = type;
    if (bounds) {
      // The limits start inside out so that the first element replaces both, each component on its
      // own.
      a.minValues.assign(width, 1e30);
      a.maxValues.assign(width, -1e30);
      for (size_t i = 0; i < count; ++i)
        for (int c = 0; c < width; ++c) {
          a.minValues[c] = std::min<double>(a.minValues[c], data[i * width + c]);
          a.maxValues[c] = std::max<double>(a.maxValues[c], data[i * width + c]);
        }
    }
    g.accessors.push_back(a);
    return static_cast<int>(g.accessors.size() - 1);
  }
};

// Callback for stb_image_write; the context is the vector that collects the encoded bytes. It
// appends, so it works however many pieces the PNG comes in.
void append_png(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<unsigned char>*>(context);
  out->insert(out->end(), static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + size);
}

}  // namespace

// Each primitive needs at least one position and as many normals, each skin at least one inverse
// bind matrix, because the address of the first element is taken. Returns whether tinygltf wrote
// the file.
bool write_glb(const Model& m, const std::string& path) {
  Writer w;
  w.g.asset.version = "2.0";
  w.g.asset.generator = "pawquest test fixture";
  w.g.buffers.emplace_back();
  tinygltf::Scene scene;
  for (size_t i = 0; i < m.nodes.size(); ++i) {
    const ModelNode& n = m.nodes[i];
    tinygltf::Node node;
    node.name = n.name;
    node.mesh = n.mesh;
    node.skin = n.skin;
    node.children = n.children;
    // Values equal to glTF's defaults are left out, and a reader fills the same ones in.
    if (n.translation != vec3(0.0f)) node.translation = {n.translation.x, n.translation.y, n.translation.z};
    // glTF stores x, y, z, w, while glm's constructor takes w first: quat(1, 0, 0, 0) is the
    // identity.
    if (n.rotation != quat(1, 0, 0, 0)) node.rotation = {n.rotation.x, n.rotation.y, n.rotation.z, n.rotation.w};
    if (n.scale != vec3(1.0f)) node.scale = {n.scale.x, n.scale.y, n.scale.z};
    w.g.nodes.push_back(node);
    // The scene lists only the roots; the other nodes are reached through their parents' children.
    if (n.parent < 0) scene.nodes.push_back(static_cast<int>(i));
  }
  w.g.scenes.push_back(scene);
  w.g.defaultScene = 0;
  for (const ModelMesh& mesh : m.meshes) {
    tinygltf::Mesh out;
    out.name = mesh.name;
    for (const ModelPrimitive& p : mesh.primitives) {
      tinygltf::Primitive prim;
      prim.mode = TINYGLTF_MODE_TRIANGLES;
      prim.material = p.material;
      size_t n = p.positions.size();
      prim.attributes["POSITION"] =
          w.floats(&p.positions[0].x, n, 3, TINYGLTF_TYPE_VEC3, true, TINYGLTF_TARGET_ARRAY_BUFFER);
      prim.attributes["NORMAL"] = w.floats(&p.normals[0].x, n, 3, TINYGLTF_TYPE_VEC3, false, TINYGLTF_TARGET_ARRAY_BUFFER);
      if (!p.uvs.empty())
        prim.attributes["TEXCOORD_0"] = w.floats(&p.uvs[0].x, n, 2, TINYGLTF_TYPE_VEC2, false, TINYGLTF_TARGET_ARRAY_BUFFER);
      if (!p.joints.empty()) {
        std::vector<uint8_t> joints;
        // Joint numbers arrive as floats and are stored as single bytes, so they must lie in 0 to
        // 255.
        for (vec4 j : p.joints)
          for (int c = 0; c < 4; ++c) joints.push_back(static_cast<uint8_t>(j[c]));
        // Built by hand because floats() can only describe float data.
        tinygltf::Accessor a;
        a.bufferView = w.view(joints.data(), joints.size(), TINYGLTF_TARGET_ARRAY_BUFFER);
        a.componentType = TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE;
        a.count = n;
        a.type = TINYGLTF_TYPE_VEC4;
        w.g.accessors.push_back(a);
        prim.attributes["JOINTS_0"] = static_cast<int>(w.g.accessors.size() - 1);
        prim.attributes["WEIGHTS_0"] = w.floats(&p.weights[0].x, n, 4, TINYGLTF_TYPE_VEC4, false, TINYGLTF_TARGET_ARRAY_BUFFER);
      }
      tinygltf::Accessor idx;
      // Four bytes an index, matching the unsigned int component type below: two triangles have 6
      // indices and take 24 bytes.
      idx.bufferView = w.view(p.indices.data(), p.indices.size() * 4, TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER);
      idx.componentType = TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT;
      idx.count = p.indices.size();
      idx.type = TINYGLTF_TYPE_SCALAR;
      w.g.accessors.push_back(idx);
      prim.indices = static_cast<int>(w.g.accessors.size() - 1);
      out.primitives.push_back(prim);
    }
    w.g.meshes.push_back(out);
  }
  for (const ModelSkin& s : m.skins) {
    tinygltf::Skin out;
    out.joints = s.joints;
    // glm and glTF both store matrices column by column, so the array is copied as it lies, 16
    // floats a matrix.
    out.inverseBindMatrices =
        w.floats(glm::value_ptr(s.inverse_bind[0]), s.inverse_bind.size(), 16, TINYGLTF_TYPE_MAT4);
    w.g.skins.push_back(out);
  }
  for (const ModelAnimation& a : m.animations) {
    tinygltf::Animation out;
    out.name = a.name;
    for (const ModelChannel& c : a.channels) {
      tinygltf::AnimationSampler s;
      // glTF requires bounds on key times as well as on positions.
      s.input = w.floats(c.times.data(), c.times.size(), 1, TINYGLTF_TYPE_SCALAR, true);
      bool rotation = c.path == ModelChannel::Path::Rotation;
      // Keys are held as vec4, but translations and scales must drop the fourth number: two
      // translation keys give 6 floats, two rotation keys 8.
      std::vector<float> values;
      for (vec4 v : c.values)
        for (int k = 0; k < (rotation ? 4 : 3); ++k) values.push_back(v[k]);
      s.output = w.floats(values.data(), c.values.size(), rotation ? 4 : 3,
                          rotation ? TINYGLTF_TYPE_VEC4 : TINYGLTF_TYPE_VEC3);
      s.interpolation = c.step ? "STEP" : "LINEAR";
      out.samplers.push_back(s);
      tinygltf::AnimationChannel ch;
      // Each channel gets a sampler of its own, so this is the one just pushed.
      ch.sampler = static_cast<int>(out.samplers.size() - 1);
      ch.target_node = c.node;
      ch.target_path = rotation ? "rotation" : c.path == ModelChannel::Path::Scale ? "scale" : "translation";
      out.channels.push_back(ch);
    }
    w.g.animations.push_back(out);
  }
  for (const ModelImage& img : m.images) {
    std::vector<unsigned char> png;
    // The last argument is the length of a row in bytes: 8 for an image 2 pixels wide, at 4
    // channels.
    stbi_write_png_to_func(append_png, &png, img.width, img.height, 4, img.rgba.data(), img.width * 4);
    tinygltf::Image out;
    out.name = img.name;
    out.mimeType = "image/png";
    out.bufferView = w.view(png.data(), png.size(), 0);
    w.g.images.push_back(out);
    tinygltf::Texture t;
    // Pushing one texture right after each image keeps both lists in step; the materials below use
    // an image's index as a texture index.
    t.source = static_cast<int>(w.g.images.size() - 1);
    w.g.textures.push_back(t);
  }
  for (const ModelMaterial& mat : m.materials) {
    tinygltf::Material out;
    out.name = mat.name;
    out.pbrMetallicRoughness.baseColorFactor = {mat.base_color.r, mat.base_color.g, mat.base_color.b, mat.base_color.a};
    out.pbrMetallicRoughness.baseColorTexture.index = mat.image;  // one texture per image
    out.doubleSided = mat.double_sided;
    if (mat.unlit) {
      // The extension has no settings: an empty object is enough to mark the material.
      out.extensions["KHR_materials_unlit"] = tinygltf::Value(tinygltf::Value::Object());
      // This is the only extension written, so the empty check keeps it from being listed twice.
      if (w.g.extensionsUsed.empty()) w.g.extensionsUsed.push_back("KHR_materials_unlit");
    }
    w.g.materials.push_back(out);
  }
  // Rounds the length up to a multiple of 4, as the binary chunk needs: 13 bytes become 16, and 16
  // stay 16.
  w.g.buffers[0].data.resize((w.bytes().size() + 3) & ~size_t{3}, 0);
  tinygltf::TinyGLTF writer;
  // The flags are, in order: embed images, embed buffers, no pretty printing, binary output.
  return writer.WriteGltfSceneToFile(&w.g, path, true, true, false, true);
}

}  // namespace pq::test
