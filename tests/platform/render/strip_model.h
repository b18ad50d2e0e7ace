#pragma once
// A two-bone skinned strip, the smallest model that shows skinning: a
// column of vertices up the Y axis, root joint at the origin, tip joint 1 m
// up. Vertices at y 0 follow the root, y 2 (and x 0.2 at y 1) the tip, the
// middle column both half and half. Clips: "bend" holds the tip turned 90
// degrees about Z, "swing" turns it from 0 to 90 over a second, "straight"
// holds it at 0, "rise" lifts the root 1 m.

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/model.h"

namespace pq::test {

inline ModelChannel tip_turn(std::vector<float> times, std::vector<float> degrees) {
  ModelChannel c;
  c.node = 2;
  c.path = ModelChannel::Path::Rotation;
  c.times = times;
  for (float d : degrees) {
    quat q = glm::angleAxis(glm::radians(d), vec3(0, 0, 1));
    c.values.push_back({q.x, q.y, q.z, q.w});
  }
  return c;
}

inline Model two_bone_strip() {
  Model m;
  m.nodes.resize(3);
  m.nodes[0].name = "Strip";
  m.nodes[0].mesh = 0;
  m.nodes[0].skin = 0;
  m.nodes[1].name = "Root";
  m.nodes[1].children = {2};
  m.nodes[2].name = "Tip";
  m.nodes[2].parent = 1;
  m.nodes[2].translation = {0, 1, 0};
  ModelPrimitive p;
  // Two columns (x -0.2 and 0.2) at y 0, 1 and 2, and a square of quads between them.
  for (float y : {0.0f, 1.0f, 2.0f})
    for (float x : {-0.2f, 0.2f}) {
      p.positions.push_back({x, y, 0});
      p.normals.push_back({0, 0, -1});
      p.uvs.push_back({x + 0.5f, y / 2});
      p.joints.push_back({0, 1, 0, 0});
      float tip = y == 0.0f ? 0.0f : y == 2.0f ? 1.0f : x > 0.0f ? 1.0f : 0.5f;
      p.weights.push_back({1 - tip, tip, 0, 0});
    }
  p.indices = {0, 1, 3, 0, 3, 2, 2, 3, 5, 2, 5, 4};
  p.material = 0;
  m.meshes.push_back({"StripMesh", {p}});
  ModelSkin skin;
  skin.joints = {1, 2};
  skin.inverse_bind = {mat4(1.0f), glm::translate(mat4(1.0f), vec3(0, -1, 0))};
  m.skins.push_back(skin);
  m.animations.push_back({"bend", 1.0f, {tip_turn({0, 1}, {90, 90})}});
  m.animations.push_back({"swing", 1.0f, {tip_turn({0, 1}, {0, 90})}});
  m.animations.push_back({"straight", 1.0f, {tip_turn({0, 1}, {0, 0})}});
  ModelChannel rise;
  rise.node = 1;
  rise.times = {0, 1};
  rise.values = {{0, 1, 0, 0}, {0, 1, 0, 0}};
  m.animations.push_back({"rise", 1.0f, {rise}});
  m.materials.push_back({"StripPaint", {0.9f, 0.2f, 0.1f, 1.0f}, -1});
  m.materials.back().double_sided = true;  // a flat sheet, seen from either side
  return m;
}

}  // namespace pq::test
