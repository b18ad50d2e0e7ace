#include "platform/render/scene_mesh.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "platform/physics/character_controller.h"
#include "platform/physics/colliders.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/mesh_toggle.h"
#include "platform/render/particle_effect.h"
#include "platform/runtime/world.h"

namespace pq {

namespace {

// A round shape has 2 * 12 + 1 = 25 bands of 20 segments with 6 vertices each, 3000 in all, so
// raising either number adds up quickly.
constexpr int kRings = 12;  // per half of a sphere or capsule
constexpr int kSegments = 20;

// Debug view: see-through, so the models inside still show.
const vec4 kStaticColor{0.62f, 0.60f, 0.55f, 0.45f};
const vec4 kBodyColor{0.90f, 0.55f, 0.20f, 0.45f};
const vec4 kControllerColor{0.35f, 0.70f, 0.40f, 0.45f};
const vec4 kTriggerColor{1.0f, 0.85f, 0.20f, 0.30f};
const vec4 kParticleColor{1.0f, 0.95f, 0.60f, 1.0f};

void box(const ShapePart& part, vec4 color, std::vector<SceneVertex>& out) {
  // Each face by its outward axis; corners wound counter-clockwise from outside.
  for (int axis = 0; axis < 3; ++axis)
    for (float sign : {-1.0f, 1.0f}) {
      vec3 n(0.0f), u(0.0f), v(0.0f);
      n[axis] = sign;
      u[(axis + 1) % 3] = 1.0f;
      // The sign goes on v as well as n, so u cross v equals n on both faces of an axis and one
      // index order serves all six.
      v[(axis + 2) % 3] = sign;
      vec3 corner[4];
      const float su[4] = {-1, 1, 1, -1}, sv[4] = {-1, -1, 1, 1};
      for (int i = 0; i < 4; ++i)
        corner[i] = part.center + part.rotation * ((n + u * su[i] + v * sv[i]) * part.half_extents);
      vec3 wn = part.rotation * n;
      for (int i : {0, 1, 2, 0, 2, 3}) out.push_back({corner[i], wn, color});
    }
}

// A latitude-longitude sphere; a capsule is the same with its halves pulled
// apart along its own Y.
void round(const ShapePart& part, vec4 color, std::vector<SceneVertex>& out) {
  float half = part.kind == ShapePart::Kind::Capsule ? part.half_segment : 0.0f;
  auto vertex = [&](int ring, int segment) {
    // Rings 0..kRings cover the top half, kRings+1..2*kRings+1 the bottom half.
    bool top = ring <= kRings;
    // Rings 12 and 13 both get r = 12, the equator, once shifted up by half and once down. The
    // band between them is a capsule's straight side, and has no height on a sphere.
    int r = top ? ring : ring - 1;
    float phi = glm::pi<float>() * static_cast<float>(r) / (2 * kRings);
    float theta = glm::two_pi<float>() * static_cast<float>(segment) / kSegments;
    vec3 n{std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta)};
    vec3 local = n * part.radius + vec3(0.0f, top ? half : -half, 0.0f);
    return SceneVertex{part.center + part.rotation * local, part.rotation * n, color};
  };
  for (int ring = 0; ring <= 2 * kRings; ++ring)
    for (int s = 0; s < kSegments; ++s) {
      SceneVertex a = vertex(ring, s), b = vertex(ring, s + 1);
      SceneVertex c = vertex(ring + 1, s), d = vertex(ring + 1, s + 1);
      out.insert(out.end(), {a, d, b, a, c, d});
    }
}

bool contains(std::string_view text, std::string_view word) {
  return text.find(word) != std::string_view::npos;
}

// The shape a mesh asset stands for, in the object's frame.
ShapePart mesh_stand_in(std::string_view mesh) {
  ShapePart part;
  // Sphere is tested first, so a name holding both words becomes a sphere; a name with neither
  // keeps ShapePart's defaults.
  if (contains(mesh, "sphere")) {
    part.kind = ShapePart::Kind::Sphere;
  } else if (contains(mesh, "capsule")) {
    part.kind = ShapePart::Kind::Capsule;
    part.radius = 0.5f;
    // Half the straight part plus one cap is 0.5 + 0.5, so the capsule stands 2 units tall.
    part.half_segment = 0.5f;
  }
  return part;
}

// Scales a shape placed in an object's frame by the object's world scale
// (boxes per axis, round shapes by the largest axis).
ShapePart scaled(ShapePart part, vec3 scale) {
  part.center *= scale;
  part.half_extents *= glm::abs(scale);
  // Scale (2, -3, 1) gives s = 3 for round shapes, while box half extents grow by 2, 3 and 1. The
  // absolute values keep sizes positive under mirroring; the centre keeps the sign, so its offset
  // mirrors.
  float s = std::max(std::abs(scale.x), std::max(std::abs(scale.y), std::abs(scale.z)));
  part.radius *= s;
  part.half_segment *= s;
  return part;
}

vec4 renderer_color(MeshRenderer& renderer) {
  if (Material* m = renderer.shared_material()) {
    // Plain white counts as no colour chosen; the main texture's name is then hashed, or the
    // material's own name if it has no texture.
    if (m->color != vec4(1.0f)) return m->color;
    return color_of_name(m->main_texture ? m->main_texture.name : m->name);
  }
  return color_of_name(renderer.mesh.name);
}

bool mesh_hidden(const GameObject& o) {
  auto* toggle = o.get_component<MeshToggle>();
  // A disabled toggle hides nothing, whatever its flag says.
  return toggle && toggle->enabled() && !toggle->visible;
}

void particles(const ParticleEffect& effect, std::vector<SceneSprite>& out) {
  // A ring of sparks rising round the object, shrinking and fading as they
  // go; the object's scale sizes the whole ring.
  vec3 origin = effect.object().position();
  float scale = std::abs(world_scale(effect.object()).x);
  constexpr int kSparks = 16;
  for (int i = 0; i < kSparks; ++i) {
    // Phase runs from 0 to 1 every 1 / 0.8 = 1.25 seconds, with sparks staggered by 1/16. At time
    // 1, spark 4 has 0.8 + 0.25 = 1.05, which wraps to 0.05.
    float phase = std::fmod(effect.time * 0.8f + static_cast<float>(i) / kSparks, 1.0f);
    // Steps of 5/16 of a turn still reach 16 different directions, as 5 and 16 share no factor,
    // but keep sparks of neighbouring phase apart.
    float angle = glm::two_pi<float>() * static_cast<float>(i) * 5.0f / kSparks + effect.time;
    float radius = (0.35f + 0.3f * phase) * scale;
    SceneSprite spark;
    spark.center =
        origin + vec3(std::cos(angle) * radius, (0.1f + phase * 1.6f) * scale, std::sin(angle) * radius);
    spark.size = vec2(0.22f * (1.0f - phase) + 0.06f) * scale;
    spark.color = vec4(vec3(kParticleColor), 1.0f - phase * phase);
    spark.round = true;
    out.push_back(spark);
  }
}

}  // namespace

vec4 color_of_name(std::string_view name) {
  uint32_t h = 2166136261u;  // FNV-1a
  for (char c : name) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
  auto channel = [&](int shift) {
    // Maps a byte to 0.35 to 0.95, so no channel is fully dark; byte 128 gives about 0.65.
    return 0.35f + 0.6f * static_cast<float>((h >> shift) & 0xff) / 255.0f;
  };
  return {channel(0), channel(8), channel(16), 1.0f};
}

void append_shape(const ShapePart& part, vec4 color, std::vector<SceneVertex>& out) {
  if (part.kind == ShapePart::Kind::Box)
    box(part, color, out);
  else
    round(part, color, out);
}

bool renderer_shown(const MeshRenderer& renderer) {
  return renderer.visible() && !mesh_hidden(renderer.object());
}

void build_scene_mesh(World& world, SceneMesh& out, const SceneMeshOptions& options) {
  out.clear();
  for (MeshRenderer* r : world.find_objects_of_type<MeshRenderer>()) {
    // drawn_elsewhere is asked only about renderers that are shown, so it need not check
    // visibility itself.
    if (!renderer_shown(*r) || (options.drawn_elsewhere && options.drawn_elsewhere(*r))) continue;
    GameObject& o = r->object();
    // Scaling comes before placing, because the scale is along the object's own axes, not the
    // world's.
    ShapePart part = scaled(mesh_stand_in(r->mesh.name), world_scale(o));
    append_shape(place(part, o.position(), o.rotation()), renderer_color(*r), out.opaque);
  }
  for (ParticleEffect* p : world.find_objects_of_type<ParticleEffect>())
    if (p->enabled() && p->is_playing()) particles(*p, out.sprites);
  // Added after the sparks, so these sprites follow them in list order; this happens with or
  // without the debug view.
  if (options.more_sprites) options.more_sprites(out.sprites);
  if (!options.debug) return;
  for (Collider* c : world.find_objects_of_type<Collider>()) {
    if (!c->enabled()) continue;
    // The trigger test comes first, so a trigger on an object with a RigidBody still gets the
    // trigger colour.
    vec4 color = c->is_trigger                            ? kTriggerColor
                 : c->object().get_component<RigidBody>() ? kBodyColor
                                                          : kStaticColor;
    append_shape(c->world_shape(), color, out.debug);
  }
  for (CharacterController* cc : world.find_objects_of_type<CharacterController>()) {
    if (!cc->enabled()) continue;
    ShapePart part;
    part.kind = ShapePart::Kind::Capsule;
    part.center = cc->object().position() + cc->center;
    part.radius = cc->radius;
    // The height includes both caps: height 2 with radius 0.5 leaves a half segment of 0.5. A
    // height below twice the radius would go negative, so it becomes a sphere.
    part.half_segment = std::max(0.0f, cc->height * 0.5f - cc->radius);
    append_shape(part, kControllerColor, out.debug);
  }
}

}  // namespace pq
