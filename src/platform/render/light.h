#pragma once
// A light. Its shadow mode is what the graphics option switches.

#include "platform/runtime/component.h"

namespace pq {

enum class LightType { Directional, Point, Spot };
enum class ShadowMode { None, Hard, Soft };

template <>
struct EnumNames<LightType> {
  static constexpr std::pair<LightType, const char*> values[] = {
      {LightType::Directional, "directional"},
      {LightType::Point, "point"},
      {LightType::Spot, "spot"}};
};
template <>
struct EnumNames<ShadowMode> {
  static constexpr std::pair<ShadowMode, const char*> values[] = {
      {ShadowMode::None, "none"}, {ShadowMode::Hard, "hard"}, {ShadowMode::Soft, "soft"}};
};

class Light : public Component {
  PQ_COMPONENT(Light)
 public:
  LightType type = LightType::Directional;
  vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
  float intensity = 1.0f;
  float range = 10.0f;       // point and spot lights
  float spot_angle = 30.0f;  // degrees, spot lights
  ShadowMode shadows = ShadowMode::None;

  static void reflect(TypeBuilder<Light>& t);
};

}  // namespace pq
