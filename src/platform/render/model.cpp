/*
 * Looks up nodes and animations by name and does the arithmetic that poses and skins a model. Data
 * runs one way: rest_pose copies the nodes' local transforms, sample_animation overwrites the
 * driven ones, blend_pose mixes in a second pose, model_transforms chains parents into model-frame
 * matrices, and joint_matrices and skin_position carry those to vertices. Poses match nodes by
 * index, so a pose needs one entry per node of its model.
 */
#include "platform/render/model.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

namespace pq {

// Names may repeat; the lowest index wins.
int Model::find_node(std::string_view name) const {
  for (size_t i = 0; i < nodes.size(); ++i)
    if (nodes[i].name == name) return static_cast<int>(i);
  return -1;
}

const ModelAnimation* Model::find_animation(std::string_view name) const {
  for (const ModelAnimation& a : animations)
    if (a.name == name) return &a;
  return nullptr;
}

Pose rest_pose(const Model& model) {
  Pose pose;
  for (const ModelNode& n : model.nodes) {
    pose.translation.push_back(n.translation);
    pose.rotation.push_back(n.rotation);
    pose.scale.push_back(n.scale);
  }
  return pose;
}

namespace {

// The quat constructor takes w first, while keys store it last.
quat as_quat(vec4 v) { return quat(v.w, v.x, v.y, v.z); }

// The channel's value at `time`: keys before the first and after the last hold.
vec4 channel_value(const ModelChannel& c, float time) {
  const std::vector<float>& t = c.times;
  if (time <= t.front()) return c.values.front();
  if (time >= t.back()) return c.values.back();
  // The two returns above leave time strictly between the end keys, so next and prev are both
  // valid. Keys 0, 1, 3 at time 2 give next 2, prev 1 and f = (2 - 1) / 2 = 0.5.
  size_t next = static_cast<size_t>(std::upper_bound(t.begin(), t.end(), time) - t.begin());
  size_t prev = next - 1;
  if (c.step) return c.values[prev];
  float span = t[next] - t[prev];
  float f = span > 0.0f ? (time - t[prev]) / span : 0.0f;
  if (c.path == ModelChannel::Path::Rotation) {
    quat q = glm::slerp(as_quat(c.values[prev]), as_quat(c.values[next]), f);
    return {q.x, q.y, q.z, q.w};
  }
  return glm::mix(c.values[prev], c.values[next], f);
}

}  // namespace

void sample_animation(const ModelAnimation& animation, float time, Pose& pose) {
  for (const ModelChannel& c : animation.channels) {
    // channel_value reads front() and back(), so an empty channel must not reach it; the rotation
    // count stands for all three pose arrays.
    if (c.node < 0 || static_cast<size_t>(c.node) >= pose.rotation.size() || c.times.empty() ||
        c.values.size() != c.times.size())
      continue;
    vec4 v = channel_value(c, time);
    switch (c.path) {
      case ModelChannel::Path::Translation: pose.translation[c.node] = vec3(v); break;
      case ModelChannel::Path::Rotation: pose.rotation[c.node] = glm::normalize(as_quat(v)); break;
      case ModelChannel::Path::Scale: pose.scale[c.node] = vec3(v); break;
    }
  }
}

void blend_pose(Pose& pose, const Pose& other, float weight) {
  if (weight <= 0.0f) return;
  if (weight >= 1.0f) {
    pose = other;
    return;
  }
  // Indexes other by pose's size, so both must come from models with equal node counts.
  for (size_t i = 0; i < pose.rotation.size(); ++i) {
    pose.translation[i] = glm::mix(pose.translation[i], other.translation[i], weight);
    pose.scale[i] = glm::mix(pose.scale[i], other.scale[i], weight);
    pose.rotation[i] = glm::slerp(pose.rotation[i], other.rotation[i], weight);
  }
}

std::vector<mat4> model_transforms(const Model& model, const Pose& pose) {
  std::vector<mat4> out(model.nodes.size(), mat4(1.0f));
  std::vector<bool> done(model.nodes.size(), false);
  // Parents first, whatever order the file lists nodes in.
  auto solve = [&](auto& self, int i) -> const mat4& {
    if (done[i]) return out[i];
    mat4 local = glm::translate(mat4(1.0f), pose.translation[i]) * glm::mat4_cast(pose.rotation[i]) *
                 glm::scale(mat4(1.0f), pose.scale[i]);
    int parent = model.nodes[i].parent;
    done[i] = true;  // a cycle in a bad file stops here instead of recursing forever
    // In a cycle A-B-A, solving A marks it done, B then reads A's identity placeholder, and the
    // recursion ends.
    out[i] = parent >= 0 ? self(self, parent) * local : local;
    return out[i];
  };
  for (size_t i = 0; i < model.nodes.size(); ++i) solve(solve, static_cast<int>(i));
  return out;
}

std::vector<mat4> joint_matrices(const Model& model, int skin, const std::vector<mat4>& transforms) {
  std::vector<mat4> out;
  if (skin < 0 || static_cast<size_t>(skin) >= model.skins.size()) return out;
  const ModelSkin& s = model.skins[skin];
  for (size_t j = 0; j < s.joints.size(); ++j) {
    mat4 bind = j < s.inverse_bind.size() ? s.inverse_bind[j] : mat4(1.0f);
    int node = s.joints[j];
    // A bad node still adds an identity entry, because vertices refer to joints by position in
    // this list.
    out.push_back(node >= 0 && static_cast<size_t>(node) < transforms.size() ? transforms[node] * bind
                                                                              : mat4(1.0f));
  }
  return out;
}

vec3 skin_position(const ModelPrimitive& p, size_t vertex, const std::vector<mat4>& joints) {
  vec4 rest(p.positions[vertex], 1.0f);
  if (p.joints.empty() || joints.empty()) return vec3(rest);
  mat4 m(0.0f);
  for (int k = 0; k < 4; ++k) {
    size_t j = static_cast<size_t>(p.joints[vertex][k]);
    // An influence whose joint index is past the list adds nothing, and the other weights are not
    // rescaled.
    if (j < joints.size()) m += joints[j] * p.weights[vertex][k];
  }
  return vec3(m * rest);
}

}  // namespace pq
