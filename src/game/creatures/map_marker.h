#pragma once
// MapMarker: an enemy's on-screen marker, shown only while the cat is between
// min and max units away (both ends included), turned to face the cat.

#include "platform/runtime/component.h"
#include "platform/ui/image.h"

namespace pq {

class MapMarker : public Component {
  PQ_COMPONENT(MapMarker)
 public:
  Ref<Image> Enemy_Marker_image;
  float Distance = 0.0f;
  ObjectRef player;  // the object tagged "Player" at start
  float min = 5.0f;
  float max = 55.0f;

  void start() override;
  void update() override;
  static void reflect(TypeBuilder<MapMarker>& t);
};

}  // namespace pq
