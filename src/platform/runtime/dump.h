#pragma once
// State dumps: every object (path, activation, tag, world position and
// rotation, each component's reflected fields) and the store, as JSON. Equal
// worlds give equal dumps, byte for byte.

#include <nlohmann/json.hpp>

namespace pq {

class World;
class Store;
class GameObject;

nlohmann::json dump_objects(const World& world);
nlohmann::json dump_object(const GameObject& object);
nlohmann::json dump_store(const Store& store);

}  // namespace pq
