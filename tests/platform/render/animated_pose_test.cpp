/*
 * Checks skinning and pose blending on the two-bone strip by comparing vertex positions with
 * values worked out by hand. The first test samples clips straight into a rest pose; the second
 * gives clip states and an animator state to animated_pose and looks at one tip vertex. Both turn
 * the resulting pose into positions through `skinned`. The expected positions follow from the
 * strip's geometry and clips, so a change to the strip must be carried over here.
 */
#include "platform/render/animated_pose.h"

#include <gtest/gtest.h>

#include "platform/anim/animation_library.h"
#include "platform/anim/animator.h"
#include "platform/anim/clip_player.h"
#include "platform/render/strip_model.h"
#include "test_world.h"

namespace pq {
namespace {

// Every vertex of the strip's one primitive, skinned in `pose`.
std::vector<vec3> skinned(const Model& m, const Pose& pose) {
  // The pose becomes node transforms first and joint matrices second; the vertices share the
  // result, so it is made once, before the loop.
  std::vector<mat4> joints = joint_matrices(m, 0, model_transforms(m, pose));
  const ModelPrimitive& p = m.meshes[0].primitives[0];
  std::vector<vec3> out;
  for (size_t i = 0; i < p.positions.size(); ++i) out.push_back(skin_position(p, i, joints));
  return out;
}

void expect_vertices(const std::vector<vec3>& got, const std::vector<vec3>& want, const std::string& what) {
  // A fatal assertion leaves only this helper: a size mismatch skips the indexing below, but the
  // calling test goes on.
  ASSERT_EQ(got.size(), want.size()) << what;
  for (size_t i = 0; i < got.size(); ++i)
    for (int a = 0; a < 3; ++a) EXPECT_NEAR(got[i][a], want[i][a], 1e-4f) << what << " vertex " << i << " axis " << a;
}

// Two vertices per height, left then right, from the bottom up, in the order the strip adds them;
// index 5 is therefore the right one at y 2.
const std::vector<vec3> kRest = {{-0.2f, 0, 0}, {0.2f, 0, 0}, {-0.2f, 1, 0}, {0.2f, 1, 0}, {-0.2f, 2, 0}, {0.2f, 2, 0}};
// The tip turned 90 degrees about Z around the joint at y 1; the half-weighted
// vertex halfway between its rest and turned places.
const std::vector<vec3> kBent = {{-0.2f, 0, 0}, {0.2f, 0, 0}, {-0.1f, 0.9f, 0}, {0, 1.2f, 0}, {-1, 0.8f, 0}, {-1, 1.2f, 0}};

TEST(SkinningTest, KnownPosesPutVerticesWhereTheJointsTakeThem) {
  Model m = test::two_bone_strip();
  expect_vertices(skinned(m, rest_pose(m)), kRest, "rest");

  Pose bent = rest_pose(m);
  sample_animation(*m.find_animation("bend"), 0.5f, bent);
  // Vertex 2 is the half-weighted one: its rest place (-0.2, 1) and its turned place (0, 0.8)
  // average to (-0.1, 0.9).
  expect_vertices(skinned(m, bent), kBent, "bend");

  // Half-way through the swing: 45 degrees.
  Pose half = rest_pose(m);
  sample_animation(*m.find_animation("swing"), 0.5f, half);
  float s = std::sqrt(0.5f);
  std::vector<vec3> got = skinned(m, half);
  // Vertex 5 rests at (0.2, 1) from the tip joint. Turned 45 degrees and moved back up by 1 it
  // lands near (-0.566, 1.849).
  for (int a = 0; a < 3; ++a) EXPECT_NEAR(got[5][a], (vec3{0.2f * s - s, 1 + 0.2f * s + s, 0})[a], 1e-4f);

  // Moving the root carries every vertex, the tip's too.
  Pose risen = rest_pose(m);
  // "rise" has the same value at both keys, so time 0 already gives the full lift; the tip follows
  // because it is the root's child.
  sample_animation(*m.find_animation("rise"), 0.0f, risen);
  std::vector<vec3> up = kRest;
  for (vec3& v : up) v.y += 1;
  expect_vertices(skinned(m, risen), up, "rise");
}

ClipState clip(const char* name, int layer, float weight, float time = 0.5f) {
  ClipState s;
  s.name = name;
  s.layer = layer;
  s.weight = weight;
  s.time = time;
  s.playing = true;
  s.loop = true;
  return s;
}

// The pose follows the clip player's weights and layers and the animator's
// state exactly; the strip's tip vertex (5) shows the tip's angle.
TEST(AnimatedPoseTest, ClipWeightsLayersAndTheAnimatorStateMakeThePose) {
  Model m = test::two_bone_strip();
  float s45 = std::sqrt(0.5f);
  // `half` is the tip turned by half the angle. Averaging the rest and bent positions would give
  // (-0.4, 1.6) instead, so these cases tell a blend of rotations from a blend of places.
  const vec3 rest = kRest[5], bent = kBent[5], half = {0.2f * s45 - s45, 1 + 0.2f * s45 + s45, 0};
  struct Case {
    const char* name;
    std::vector<ClipState> clips;
    std::string animator_state;
    vec3 tip;
  } cases[] = {
      {"nothing plays: rest", {}, "", rest},
      {"one clip at full weight", {clip("bend", 0, 1)}, "", bent},
      {"a clip at half weight over nothing: half-way from rest", {clip("bend", 0, 0.5f)}, "", half},
      {"cross-fade half-way between two clips of a layer", {clip("bend", 0, 0.5f), clip("straight", 0, 0.5f)}, "", half},
      {"a stopped clip counts for nothing", {clip("bend", 0, 1), [] { auto c = clip("straight", 0, 1); c.playing = false; return c; }()}, "", bent},
      {"layer 1 over locomotion on layer 0", {clip("straight", 1, 1), clip("bend", 0, 1)}, "", rest},
      {"layer 1 fading in: half-way", {clip("bend", 0, 1), clip("straight", 1, 0.5f)}, "", half},
      {"a clip the model lacks leaves the layers below", {clip("bend", 0, 1), clip("no_such", 1, 1)}, "", bent},
      {"the clip time: the swing half-way", {clip("swing", 0, 1, 0.5f)}, "", half},
      {"a looping clip wraps its time", {clip("swing", 0, 1, 1.5f)}, "", half},
      {"the animator's state over the clip player", {clip("bend", 0, 1)}, "straight", rest},
      {"an animator state with no motion on the model changes nothing", {clip("bend", 0, 1)}, "Idle", bent},
  };
  for (const Case& c : cases) {
    test::TestWorld w;
    GameObject* o = w.world->create_object("Strip");
    auto* player = o->add_component<ClipPlayer>();
    // The list order is kept as given. One case puts layer 1 before layer 0, so it passes only if
    // the layer number, not the order, decides which clip is on top.
    player->states.assign(c.clips.begin(), c.clips.end());
    auto* animator = o->add_component<Animator>();
    animator->state = c.animator_state;
    animator->state_time = 0.5f;
    // No frame runs between setting the states and this call, so weights and times arrive exactly
    // as the case wrote them.
    Pose pose = animated_pose(m, player, animator, animation_library(*w.world));
    vec3 tip = skinned(m, pose)[5];
    for (int a = 0; a < 3; ++a) EXPECT_NEAR(tip[a], c.tip[a], 1e-4f) << c.name << " axis " << a;
  }
}

}  // namespace
}  // namespace pq
