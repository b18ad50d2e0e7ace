/*
 * Registers the light's fields under the names that data uses for them, each bound to its member.
 */
#include "platform/render/light.h"

namespace pq {

void Light::reflect(TypeBuilder<Light>& t) {
  t.field("type", &Light::type)
      .field("color", &Light::color)
      .field("intensity", &Light::intensity)
      .field("range", &Light::range)
      .field("spot_angle", &Light::spot_angle)
      .field("shadows", &Light::shadows);
}

}  // namespace pq
