#pragma once
// State dumps: every object (path, activation, tag, world position and
// rotation, each component's reflected fields) and the store, as JSON. Equal
// worlds give equal dumps, byte for byte.

#include <functional>

#include <nlohmann/json.hpp>

namespace pq {

class World;
class Store;
class GameObject;

nlohmann::json dump_objects(const World& world);
// The entries of dump_objects one at a time, in the same order, so a large
// world can be written out without holding its whole dump.
void each_object_dump(const World& world, const std::function<void(const nlohmann::json&)>& entry);
nlohmann::json dump_object(const GameObject& object);
nlohmann::json dump_store(const Store& store);

}  // namespace pq
