#pragma once
// Reads a glTF 2.0 binary (.glb) into a Model with tinygltf (client only):
// nodes, triangle meshes (positions, normals, first texture coordinates,
// first joints and weights, indices), skins, animations (translation,
// rotation and scale channels, step or linear), materials (base colour
// factor and texture) and their images decoded to RGBA.

#include <memory>
#include <string>

#include "platform/render/model.h"

namespace pq {

// The model, or null with `error` saying what is wrong with the file.
std::shared_ptr<const Model> load_glb(const std::string& path, std::string& error);

}  // namespace pq
