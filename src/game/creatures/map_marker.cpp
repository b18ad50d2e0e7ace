/*
 * Shows or hides an enemy's marker by its distance to the object tagged Player, which is looked up
 * once in start.
 */
#include "game/creatures/map_marker.h"

#include "game/creatures/creature_model.h"
#include "platform/runtime/config_error.h"
#include "platform/runtime/world.h"

namespace pq {

void MapMarker::start() {
  player = world().find_with_tag("Player");
}

void MapMarker::update() {
  GameObject* cat = player.get();
  // Without a cat the marker is left as it last was, neither hidden nor turned.
  if (!cat) return;
  Distance = distance(*cat, object());
  Image* marker = Enemy_Marker_image.get();
  if (!marker) return log_config_error(*this, "Enemy_Marker_image is not set");
  // With the default limits, 4.9 and 55.1 hide the marker, while 5 and 55 show it.
  if (Distance < min || Distance > max) {
    marker->set_enabled(false);
    return;
  }
  marker->set_enabled(true);
  marker->object().look_at(cat->position());
}

void MapMarker::reflect(TypeBuilder<MapMarker>& t) {
  t.field("Enemy_Marker_image", &MapMarker::Enemy_Marker_image)
      .field("Distance", &MapMarker::Distance)
      .field("player", &MapMarker::player)
      .field("min", &MapMarker::min)
      .field("max", &MapMarker::max);
}

}  // namespace pq
