#pragma once
// Writes a Model as a glTF 2.0 binary with tinygltf, for test fixtures made
// at test time (the shipped models come from their generator in tools/).
// Images are stored as PNG; every primitive's attributes are floats.

#include <string>

#include "platform/render/model.h"

namespace pq::test {

bool write_glb(const Model& model, const std::string& path);

}  // namespace pq::test
