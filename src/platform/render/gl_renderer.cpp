#include "platform/render/gl_renderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <string>

#include "platform/anim/animation_library.h"
#include "platform/anim/animator.h"
#include "platform/anim/clip_player.h"
#include "platform/render/animated_pose.h"
#include "platform/render/camera.h"
#include "platform/render/gl_models.h"
#include "platform/render/gl_program.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/runtime/world.h"

namespace pq {

namespace {

constexpr int kMaxLights = 8;
constexpr int kMaxJoints = 40;
constexpr int kShadowSize = 1024;
constexpr float kShadowHalf = 22.0f;    // metres around the view's focus
constexpr float kShadowDepth = 120.0f;  // metres along the light

// Shared by the view and the shadow map. Streamed lists come in world
// space (u_model is identity); models carry their object's matrix and, when
// skinned, their joint matrices in the model's frame.
const char* kVertexShader = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec2 a_uv;
layout(location = 4) in vec4 a_joints;
layout(location = 5) in vec4 a_weights;
uniform mat4 u_view_projection;
uniform mat4 u_model;
uniform mat3 u_normal_model;
uniform int u_skinned;
uniform mat4 u_joints[40];
uniform mat4 u_light_matrix;
out vec3 v_world;
out vec3 v_normal;
out vec4 v_color;
out vec2 v_uv;
out vec4 v_shadow;
void main() {
  vec4 local = vec4(a_position, 1.0);
  vec3 normal = a_normal;
  if (u_skinned == 1) {
    mat4 skin = a_weights.x * u_joints[int(a_joints.x)] + a_weights.y * u_joints[int(a_joints.y)] +
                a_weights.z * u_joints[int(a_joints.z)] + a_weights.w * u_joints[int(a_joints.w)];
    local = skin * local;
    normal = mat3(skin) * normal;
  }
  vec4 world = u_model * local;
  v_world = world.xyz;
  v_normal = u_normal_model * normal;
  v_color = a_color;
  v_uv = a_uv;
  v_shadow = u_light_matrix * world;
  gl_Position = u_view_projection * world;
}
)";

// Lambert with a sky/ground ambient and distance fog into the clear colour.
// A light's w is 0 for a direction (pointing where the light goes), 1 for a
// position; spot lights carry their cone in u_light_spot (direction, cos).
// Light u_shadow_light is dimmed where the shadow map sees something nearer
// it: one tap (hard) or a filtered ring of taps (soft).
const char* kFragmentShader = R"(#version 300 es
precision highp float;
precision highp sampler2DShadow;
in vec3 v_world;
in vec3 v_normal;
in vec4 v_color;
in vec2 v_uv;
in vec4 v_shadow;
uniform sampler2D u_texture;
uniform sampler2DShadow u_shadow_map;
uniform int u_shadow_mode;
uniform int u_shadow_light;
uniform float u_shadow_texel;
uniform int u_unlit;
uniform int u_light_count;
uniform vec4 u_light[8];
uniform vec3 u_light_color[8];
uniform float u_light_range[8];
uniform vec4 u_light_spot[8];
uniform vec3 u_eye;
uniform vec3 u_fog_color;
uniform float u_fog_far;
out vec4 frag_color;
float lit_fraction() {
  vec3 p = v_shadow.xyz / v_shadow.w;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  p.z -= 0.0015;
  if (u_shadow_mode == 1) return texture(u_shadow_map, p);
  float d = u_shadow_texel * 1.5;
  return 0.25 * (texture(u_shadow_map, p + vec3(-d, -d, 0.0)) + texture(u_shadow_map, p + vec3(d, -d, 0.0)) +
                 texture(u_shadow_map, p + vec3(-d, d, 0.0)) + texture(u_shadow_map, p + vec3(d, d, 0.0)));
}
void main() {
  vec4 base = v_color * texture(u_texture, v_uv);
  vec3 color = base.rgb;
  if (u_unlit == 0) {
    vec3 n = normalize(v_normal);
    vec3 light = mix(vec3(0.25, 0.24, 0.22), vec3(0.55, 0.58, 0.62), n.y * 0.5 + 0.5);
    float shadow = u_shadow_mode > 0 ? lit_fraction() : 1.0;
    for (int i = 0; i < u_light_count; ++i) {
      vec3 to_light;
      float strength = 1.0;
      if (u_light[i].w == 0.0) {
        to_light = -u_light[i].xyz;
      } else {
        vec3 d = u_light[i].xyz - v_world;
        float dist = length(d);
        to_light = d / max(dist, 1e-4);
        float fall = clamp(1.0 - dist / max(u_light_range[i], 1e-4), 0.0, 1.0);
        strength = fall * fall;
        if (u_light_spot[i].w > -1.0)
          strength *= smoothstep(u_light_spot[i].w, mix(u_light_spot[i].w, 1.0, 0.2),
                                 dot(-to_light, u_light_spot[i].xyz));
      }
      if (i == u_shadow_light) strength *= shadow;
      light += u_light_color[i] * strength * max(dot(n, to_light), 0.0);
    }
    color *= light;
  }
  float fog = clamp(length(v_world - u_eye) / u_fog_far, 0.0, 1.0);
  frag_color = vec4(mix(color, u_fog_color, fog * fog), base.a);
}
)";

const char* kDepthFragmentShader = R"(#version 300 es
precision mediump float;
void main() {}
)";

GLint uniform(GLuint program, const char* name) { return glGetUniformLocation(program, name); }

// Lines every metre over 100 m around the origin, a darker one every 10 m.
std::vector<GlRenderer::Vertex> make_grid() {
  std::vector<GlRenderer::Vertex> lines;
  const vec3 up{0.0f, 1.0f, 0.0f};
  for (int i = -50; i <= 50; ++i) {
    float f = static_cast<float>(i);
    vec4 c = i % 10 == 0 ? vec4(0.15f, 0.15f, 0.17f, 1.0f) : vec4(0.42f, 0.43f, 0.45f, 1.0f);
    lines.push_back({{f, 0.001f, -50.0f}, up, c, {}});
    lines.push_back({{f, 0.001f, 50.0f}, up, c, {}});
    lines.push_back({{-50.0f, 0.001f, f}, up, c, {}});
    lines.push_back({{50.0f, 0.001f, f}, up, c, {}});
  }
  return lines;
}

struct View {
  glm::mat4 view_projection{1.0f};
  vec3 eye{0.0f};
  vec3 forward{kForward};
  vec4 clear{0.2f, 0.3f, 0.4f, 1.0f};
  float far_clip = 1000.0f;
};

View view_of(World& world, float aspect) {
  View v;
  vec3 eye{0.0f, 6.0f, -12.0f};
  quat rotation = look_rotation(-eye);
  float fov = 60.0f, near_clip = 0.3f;
  if (Camera* camera = Camera::on_screen(world)) {
    eye = camera->object().position();
    rotation = camera->object().rotation();
    fov = camera->field_of_view;
    near_clip = camera->near_clip;
    v.far_clip = camera->far_clip;
    v.clear = camera->clear_color;
  } else {
    world.log().once("render.no_camera", "render: no camera on screen; drawing from a fixed view");
  }
  if (!(near_clip > 0.0f)) near_clip = 0.01f;
  if (!(v.far_clip > near_clip)) v.far_clip = near_clip + 1000.0f;
  fov = glm::clamp(fov, 1.0f, 179.0f);
  // Our frame looks along +Z with +X right; GL's eye space looks along -Z.
  glm::mat4 camera_to_world = glm::translate(glm::mat4(1.0f), eye) * glm::mat4_cast(rotation);
  glm::mat4 view =
      glm::scale(glm::mat4(1.0f), vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(camera_to_world);
  glm::mat4 projection = glm::perspective(glm::radians(fov), aspect, near_clip, v.far_clip);
  v.view_projection = projection * view;
  v.eye = eye;
  v.forward = rotation * kForward;
  return v;
}

// The planes of a view-projection's clip volume, each (normal, distance)
// with the inside positive (Gribb and Hartmann).
struct Frustum {
  vec4 planes[6];
  explicit Frustum(const glm::mat4& m) {
    glm::mat4 t = glm::transpose(m);
    for (int i = 0; i < 3; ++i) {
      planes[i * 2] = t[3] + t[i];
      planes[i * 2 + 1] = t[3] - t[i];
    }
    for (vec4& p : planes) p /= glm::length(vec3(p));
  }
  bool sees(vec3 center, float radius) const {
    for (const vec4& p : planes)
      if (glm::dot(vec3(p), center) + p.w < -radius) return false;
    return true;
  }
};

// The shadow map's view: an orthographic box along the light around a point
// ahead of the eye, moved in whole texels so still shadows do not crawl.
glm::mat4 light_view_projection(vec3 direction, vec3 focus) {
  vec3 up = std::abs(direction.y) > 0.99f ? vec3(0.0f, 0.0f, 1.0f) : vec3(0.0f, 1.0f, 0.0f);
  glm::mat4 view = glm::lookAt(focus - direction * (kShadowDepth * 0.5f), focus, up);
  float texel = 2.0f * kShadowHalf / kShadowSize;
  vec4 f = view * vec4(focus, 1.0f);
  vec2 snap = vec2(f) - glm::floor(vec2(f) / texel) * texel;
  view = glm::translate(glm::mat4(1.0f), vec3(-snap, 0.0f)) * view;
  return glm::ortho(-kShadowHalf, kShadowHalf, -kShadowHalf, kShadowHalf, 0.0f, kShadowDepth) * view;
}

vec3 transform_point(const glm::mat4& m, vec3 p) { return vec3(m * vec4(p, 1.0f)); }

float largest_scale(const glm::mat4& m) {
  return std::max({glm::length(vec3(m[0])), glm::length(vec3(m[1])), glm::length(vec3(m[2]))});
}

glm::mat3 normal_matrix(const glm::mat4& m) { return glm::transpose(glm::inverse(glm::mat3(m))); }

}  // namespace

struct GlRenderer::SkinnedDraw {
  const GlPrimitive* primitive = nullptr;
  glm::mat4 model{1.0f};
  std::vector<mat4> joints;
  uint32_t texture = 0;
  vec4 color{1.0f};
  vec3 center{0.0f};
  float radius = 0.0f;
  bool in_view = true;
  bool in_light = true;
};

GlRenderer::GlRenderer() = default;

GlRenderer::~GlRenderer() {
  models_.reset();
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  GLuint textures[] = {white_, dot_, shadow_map_};
  glDeleteTextures(3, textures);
  if (shadow_fbo_) glDeleteFramebuffers(1, &shadow_fbo_);
  if (program_) glDeleteProgram(program_);
  if (depth_program_) glDeleteProgram(depth_program_);
}

bool GlRenderer::init(Log& log) {
  program_ = build_gl_program(kVertexShader, kFragmentShader, "render", log);
  depth_program_ = build_gl_program(kVertexShader, kDepthFragmentShader, "render shadow", log);
  if (!program_ || !depth_program_) return false;
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const GLsizei stride = sizeof(Vertex);
  float_attribute(0, 3, stride, offsetof(Vertex, position));
  float_attribute(1, 3, stride, offsetof(Vertex, normal));
  float_attribute(2, 4, stride, offsetof(Vertex, color));
  float_attribute(3, 2, stride, offsetof(Vertex, uv));
  glBindVertexArray(0);

  const uint8_t white[4] = {255, 255, 255, 255};
  white_ = upload_texture(1, 1, white);
  // A soft round spot for particles.
  std::vector<uint8_t> dot(32 * 32 * 4, 255);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      float r = glm::length(vec2(x + 0.5f, y + 0.5f) / 16.0f - 1.0f);
      dot[(y * 32 + x) * 4 + 3] = static_cast<uint8_t>(255.0f * glm::clamp(1.0f - r * r, 0.0f, 1.0f));
    }
  dot_ = upload_texture(32, 32, dot.data());

  glGenTextures(1, &shadow_map_);
  glBindTexture(GL_TEXTURE_2D, shadow_map_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowSize, kShadowSize, 0, GL_DEPTH_COMPONENT,
               GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glGenFramebuffers(1, &shadow_fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, shadow_fbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadow_map_, 0);
  GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glBindTexture(GL_TEXTURE_2D, 0);
  if (!complete) {
    log.line("render: the shadow map framebuffer is incomplete; shadows are off");
    glDeleteFramebuffers(1, &shadow_fbo_);
    shadow_fbo_ = 0;
  }
  grid_ = make_grid();
  return true;
}

void GlRenderer::draw_stream(uint32_t mode, int first, int count) {
  if (count <= 0) return;
  glDrawArrays(mode, first, count);
  ++stats_.draw_calls;
  if (mode == GL_TRIANGLES) stats_.triangles += count / 3;
}

void GlRenderer::draw_models(uint32_t program, bool shadow_pass) {
  GLint model = uniform(program, "u_model");
  GLint normal_model = uniform(program, "u_normal_model");
  GLint skinned = uniform(program, "u_skinned");
  GLint joints = uniform(program, "u_joints");
  // Streamed lists first: world space, one draw per texture.
  glm::mat4 identity(1.0f);
  glm::mat3 identity3(1.0f);
  glUniformMatrix4fv(model, 1, GL_FALSE, glm::value_ptr(identity));
  glUniformMatrix3fv(normal_model, 1, GL_FALSE, glm::value_ptr(identity3));
  glUniform1i(skinned, 0);
  glBindVertexArray(vao_);
  for (const Batch& b : batches_) {
    if (!shadow_pass) glBindTexture(GL_TEXTURE_2D, b.texture);
    draw_stream(GL_TRIANGLES, b.first, b.count);
  }
  glUniform1i(skinned, 1);
  for (const SkinnedDraw& d : skinned_) {
    if (!(shadow_pass ? d.in_light : d.in_view)) continue;
    glBindVertexArray(d.primitive->vao);
    glVertexAttrib4fv(2, glm::value_ptr(d.color));
    if (!shadow_pass) glBindTexture(GL_TEXTURE_2D, d.texture);
    glUniformMatrix4fv(model, 1, GL_FALSE, glm::value_ptr(d.model));
    glm::mat3 n = normal_matrix(d.model);
    glUniformMatrix3fv(normal_model, 1, GL_FALSE, glm::value_ptr(n));
    glUniformMatrix4fv(joints, static_cast<GLsizei>(std::min<size_t>(d.joints.size(), kMaxJoints)), GL_FALSE,
                       glm::value_ptr(d.joints[0]));
    glDrawElements(GL_TRIANGLES, d.primitive->count, GL_UNSIGNED_INT, nullptr);
    ++stats_.draw_calls;
    stats_.triangles += d.primitive->count / 3;
  }
  // Later streamed lists (grid, debug shapes, sprites) are in world space too.
  glUniform1i(skinned, 0);
  glUniformMatrix4fv(model, 1, GL_FALSE, glm::value_ptr(identity));
  glUniformMatrix3fv(normal_model, 1, GL_FALSE, glm::value_ptr(identity3));
  glBindVertexArray(0);
}

void GlRenderer::draw(World& world, int width, int height) {
  if (!program_ || width <= 0 || height <= 0) return;
  if (!models_) models_ = std::make_unique<GlModels>(world.content(), world.log());
  stats_ = {};
  View v = view_of(world, static_cast<float>(width) / static_cast<float>(height));
  Frustum frustum(v.view_projection);

  // Lights: the scene's, or a default sun so an unlit scene still reads.
  vec4 where[kMaxLights];
  vec3 color[kMaxLights];
  float range[kMaxLights];
  vec4 spot[kMaxLights];
  int count = 0;
  int shadow_light = -1;
  ShadowMode shadow_mode = ShadowMode::None;
  for (Light* l : world.find_objects_of_type<Light>()) {
    if (!l->enabled() || count == kMaxLights) continue;
    GameObject& o = l->object();
    color[count] = vec3(l->color) * l->intensity;
    range[count] = l->range;
    spot[count] = vec4(o.forward(), -2.0f);
    if (l->type == LightType::Directional) {
      where[count] = vec4(o.forward(), 0.0f);
      if (shadow_light < 0 && l->shadows != ShadowMode::None && shadow_fbo_) {
        shadow_light = count;
        shadow_mode = l->shadows;
      }
    } else {
      where[count] = vec4(o.position(), 1.0f);
      if (l->type == LightType::Spot) spot[count].w = std::cos(glm::radians(l->spot_angle * 0.5f));
    }
    ++count;
  }
  if (count == 0) {
    where[0] = vec4(euler_degrees(50.0f, -30.0f, 0.0f) * kForward, 0.0f);
    color[0] = vec3(1.0f);
    range[0] = 0.0f;
    spot[0] = vec4(0.0f, 0.0f, 0.0f, -2.0f);
    count = 1;
  }
  glm::mat4 light_matrix(1.0f);
  if (shadow_light >= 0)
    light_matrix = light_view_projection(glm::normalize(vec3(where[shadow_light])),
                                         v.eye + v.forward * (kShadowHalf * 0.6f));
  Frustum light_box(light_matrix);
  auto wanted = [&](vec3 c, float r) { return frustum.sees(c, r) || (shadow_light >= 0 && light_box.sees(c, r)); };

  // What to draw: models where the assets have them, stand-ins for the rest.
  skinned_.clear();
  std::map<uint32_t, std::vector<Vertex>> by_texture;
  AnimationLibrary& animations = animation_library(world);
  std::vector<MeshRenderer*> modelled;
  for (MeshRenderer* r : world.find_objects_of_type<MeshRenderer>()) {
    if (!renderer_shown(*r)) continue;
    const MeshModel* m = models_->mesh(r->mesh.name);
    if (!m) continue;
    modelled.push_back(r);
    GameObject& o = r->object();
    glm::mat4 object_matrix = o.world_matrix();
    Material* material = r->shared_material();
    vec4 tint = material ? material->color : vec4(1.0f);
    uint32_t texture = material && material->main_texture ? models_->texture(material->main_texture.name) : 0;
    const Model& model = *m->file->model;
    float scale = largest_scale(object_matrix);
    vec3 center = transform_point(object_matrix, m->center);
    // A pose may reach past the rest bounds.
    float radius = m->radius * scale * (m->skin >= 0 ? 1.5f : 1.0f);
    if (!wanted(center, radius)) continue;
    const std::vector<GlPrimitive>& primitives = m->file->meshes[m->mesh];
    const ModelMesh& cpu = model.meshes[m->mesh];
    auto texture_of = [&](int material_index) -> uint32_t {
      if (texture) return texture;
      if (material_index >= 0 && static_cast<size_t>(material_index) < model.materials.size()) {
        int image = model.materials[material_index].image;
        if (image >= 0 && static_cast<size_t>(image) < m->file->images.size() && m->file->images[image])
          return m->file->images[image];
      }
      return white_;
    };
    auto base_of = [&](int material_index) {
      return material_index >= 0 && static_cast<size_t>(material_index) < model.materials.size()
                 ? model.materials[material_index].base_color
                 : vec4(1.0f);
    };
    if (m->skin >= 0) {
      Pose pose = animated_pose(model, o.get_component<ClipPlayer>(), o.get_component<Animator>(), animations);
      std::vector<mat4> joints = joint_matrices(model, m->skin, model_transforms(model, pose));
      if (joints.empty() || joints.size() > static_cast<size_t>(kMaxJoints)) {
        world.log().once("render.joints:" + r->mesh.name,
                         "render: mesh \"" + r->mesh.name + "\" has " + std::to_string(joints.size()) +
                             " joints; at most " + std::to_string(kMaxJoints) + " are drawn");
        if (joints.empty()) continue;
      }
      for (const GlPrimitive& p : primitives) {
        SkinnedDraw d;
        d.primitive = &p;
        d.model = object_matrix;
        d.joints = joints;
        d.texture = texture_of(p.material);
        d.color = tint * base_of(p.material);
        d.center = center;
        d.radius = radius;
        d.in_view = frustum.sees(center, radius);
        d.in_light = shadow_light >= 0 && light_box.sees(center, radius);
        skinned_.push_back(std::move(d));
      }
      continue;
    }
    // Still models: into the streamed lists, in world space.
    glm::mat4 placed = object_matrix * model_transforms(model, rest_pose(model))[m->node];
    glm::mat3 normals = normal_matrix(placed);
    for (size_t i = 0; i < cpu.primitives.size() && i < primitives.size(); ++i) {
      const ModelPrimitive& p = cpu.primitives[i];
      std::vector<Vertex>& out = by_texture[texture_of(p.material)];
      vec4 c = tint * base_of(p.material);
      for (uint32_t index : p.indices)
        out.push_back({transform_point(placed, p.positions[index]), normals * p.normals[index], c,
                       p.uvs.empty() ? vec2(0.0f) : p.uvs[index]});
    }
  }
  SceneMeshOptions options;
  options.debug = debug_view_;
  options.drawn_elsewhere = [&](const MeshRenderer& r) {
    return std::find(modelled.begin(), modelled.end(), &r) != modelled.end();
  };
  options.more_sprites = [&](std::vector<SceneSprite>& out) {
    if (more_sprites_) more_sprites_(world, out);
  };
  build_scene_mesh(world, mesh_, options);
  std::vector<Vertex>& plain = by_texture[white_];
  for (const SceneVertex& s : mesh_.opaque) plain.push_back({s.position, s.normal, s.color, {}});

  stream_.clear();
  batches_.clear();
  for (auto& [texture, list] : by_texture) {
    if (list.empty()) continue;
    batches_.push_back({texture, static_cast<int>(stream_.size()), static_cast<int>(list.size())});
    stream_.insert(stream_.end(), list.begin(), list.end());
  }
  // After the opaque lists: the grid (debug view, or a scene with nothing
  // else to show), then see-through debug shapes.
  int grid_first = static_cast<int>(stream_.size());
  bool grid = debug_view_ || (batches_.empty() && skinned_.empty());
  if (grid) stream_.insert(stream_.end(), grid_.begin(), grid_.end());
  int debug_first = static_cast<int>(stream_.size());
  for (const SceneVertex& s : mesh_.debug) stream_.push_back({s.position, s.normal, s.color, {}});
  // Sprites face the camera: flat canvas panels first, in their order, then round sparks.
  vec3 right = glm::normalize(glm::cross(vec3(0, 1, 0), v.forward));
  if (!std::isfinite(right.x)) right = kRight;
  vec3 up = glm::cross(v.forward, right);
  int sprite_first[2] = {0, 0}, sprite_count[2] = {0, 0};
  for (int round = 0; round < 2; ++round) {
    sprite_first[round] = static_cast<int>(stream_.size());
    for (const SceneSprite& s : mesh_.sprites) {
      if (s.round != (round == 1)) continue;
      vec2 lo = s.offset - s.size * 0.5f;
      vec2 hi = vec2(lo.x + s.size.x * s.fill, lo.y + s.size.y);
      auto corner = [&](float x, float y, float u, float w) {
        return Vertex{s.center + right * x + up * y, -v.forward, s.color, {u, w}};
      };
      Vertex a = corner(lo.x, lo.y, 0, 0), b = corner(hi.x, lo.y, s.fill, 0), c = corner(hi.x, hi.y, s.fill, 1),
             d = corner(lo.x, hi.y, 0, 1);
      stream_.insert(stream_.end(), {a, b, c, a, c, d});
    }
    sprite_count[round] = static_cast<int>(stream_.size()) - sprite_first[round];
  }
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(stream_.size() * sizeof(Vertex)), stream_.data(),
               GL_STREAM_DRAW);

  glDisable(GL_CULL_FACE);  // the Z flip of the view mirrors winding; models are closed anyway
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);

  if (shadow_light >= 0) {
    glBindFramebuffer(GL_FRAMEBUFFER, shadow_fbo_);
    glViewport(0, 0, kShadowSize, kShadowSize);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.0f, 4.0f);
    glUseProgram(depth_program_);
    glUniformMatrix4fv(uniform(depth_program_, "u_view_projection"), 1, GL_FALSE, glm::value_ptr(light_matrix));
    draw_models(depth_program_, true);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }

  glViewport(0, 0, width, height);
  glClearColor(v.clear.r, v.clear.g, v.clear.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glUseProgram(program_);
  glUniformMatrix4fv(uniform(program_, "u_view_projection"), 1, GL_FALSE, glm::value_ptr(v.view_projection));
  glUniform3fv(uniform(program_, "u_eye"), 1, glm::value_ptr(v.eye));
  glUniform3f(uniform(program_, "u_fog_color"), v.clear.r, v.clear.g, v.clear.b);
  glUniform1f(uniform(program_, "u_fog_far"), std::min(v.far_clip, 120.0f));
  glUniform1i(uniform(program_, "u_light_count"), count);
  glUniform4fv(uniform(program_, "u_light"), count, glm::value_ptr(where[0]));
  glUniform3fv(uniform(program_, "u_light_color"), count, glm::value_ptr(color[0]));
  glUniform1fv(uniform(program_, "u_light_range"), count, range);
  glUniform4fv(uniform(program_, "u_light_spot"), count, glm::value_ptr(spot[0]));
  // Texture unit 0 the picture, 1 the shadow map.
  glUniform1i(uniform(program_, "u_texture"), 0);
  glUniform1i(uniform(program_, "u_shadow_map"), 1);
  glUniform1i(uniform(program_, "u_shadow_light"), shadow_light);
  glUniform1i(uniform(program_, "u_shadow_mode"), shadow_light < 0              ? 0
                                                   : shadow_mode == ShadowMode::Hard ? 1
                                                                                     : 2);
  glUniform1f(uniform(program_, "u_shadow_texel"), 1.0f / kShadowSize);
  // Shadow-map coordinates: clip space to 0..1.
  glm::mat4 to_texture = glm::translate(glm::mat4(1.0f), vec3(0.5f)) * glm::scale(glm::mat4(1.0f), vec3(0.5f));
  glm::mat4 shadow_matrix = to_texture * light_matrix;
  glUniformMatrix4fv(uniform(program_, "u_light_matrix"), 1, GL_FALSE, glm::value_ptr(shadow_matrix));
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadow_map_);
  GLint filter = shadow_mode == ShadowMode::Hard ? GL_NEAREST : GL_LINEAR;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glActiveTexture(GL_TEXTURE0);
  glUniform1i(uniform(program_, "u_unlit"), 0);
  draw_models(program_, false);

  glBindVertexArray(vao_);
  glBindTexture(GL_TEXTURE_2D, white_);
  if (grid) {
    glUniform1i(uniform(program_, "u_unlit"), 1);
    draw_stream(GL_LINES, grid_first, static_cast<int>(grid_.size()));
    glUniform1i(uniform(program_, "u_unlit"), 0);
  }
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  draw_stream(GL_TRIANGLES, debug_first, static_cast<int>(mesh_.debug.size()));
  glUniform1i(uniform(program_, "u_unlit"), 1);
  draw_stream(GL_TRIANGLES, sprite_first[0], sprite_count[0]);
  glBindTexture(GL_TEXTURE_2D, dot_);
  draw_stream(GL_TRIANGLES, sprite_first[1], sprite_count[1]);
  glUniform1i(uniform(program_, "u_unlit"), 0);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, 0);
  glUseProgram(0);
}

}  // namespace pq
