#pragma once
// Materials are shared: every renderer naming a material asset draws the one
// instance the world's library holds, so a main texture set at run time (the
// shop's chosen cat) shows on every model wearing it, in every scene, for as
// long as the world lives.

#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/runtime/assets.h"
#include "platform/runtime/math.h"

namespace pq {

class Content;
class Log;
class World;

struct Material {
  std::string name;
  TextureRef main_texture;
  vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
};

class MaterialLibrary {
 public:
  MaterialLibrary(const Content& content, Log& log) : content_(content), log_(log) {}

  // The shared instance of material `ref`, made from its asset on first use.
  // Null for an empty reference or a name that is not a material asset.
  Material* get(const MaterialRef& ref);
  const std::map<std::string, Material, std::less<>>& all() const { return materials_; }

 private:
  const Content& content_;
  Log& log_;
  std::map<std::string, Material, std::less<>> materials_;
};

// The world's material library, made on first use.
MaterialLibrary& materials(World& world);
// Materials in use and their textures, for dumps.
nlohmann::json dump_materials(World& world);

}  // namespace pq
