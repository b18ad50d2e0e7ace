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
constexpr float kShadowReach = 12.0f;   // metres a caster stands above what it shadows, at most

// Shared by the view and the shadow map. Streamed lists come in world
// space (u_model is identity); models carry their object's matrix and, when
// skinned, their joint matrices in the model's frame. Fog is worked out per
// vertex: distance fog varies slowly, and the pixel stage is the cost.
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
uniform vec3 u_eye;
uniform float u_fog_far;
out vec3 v_world;
out vec3 v_normal;
out vec4 v_color;
out vec2 v_uv;
out vec3 v_shadow;
out float v_fog;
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
  v_shadow = (u_light_matrix * world).xyz;  // orthographic: w stays 1
  float fog = clamp(length(world.xyz - u_eye) / u_fog_far, 0.0, 1.0);
  v_fog = fog * fog;
  gl_Position = u_view_projection * world;
}
)";

// Lambert with a sky/ground ambient and distance fog into the clear colour.
// A light's w is 0 for a direction (pointing where the light goes), 1 for a
// position; spot lights carry their cone in u_light_spot (direction, cos).
// Light u_shadow_light is dimmed where the shadow map sees something nearer
// it: one comparing tap, of the nearest texel (hard) or filtered over the
// four around it (soft).
// u_unlit: 0 lit, 1 unlit (sprites, grid), 2 unlit and unfogged (the sky).
const char* kFragmentShader = R"(#version 300 es
precision highp float;
precision highp sampler2DShadow;
in vec3 v_world;
in vec3 v_normal;
in vec4 v_color;
in vec2 v_uv;
in vec3 v_shadow;
in float v_fog;
uniform sampler2D u_texture;
uniform sampler2DShadow u_shadow_map;
uniform int u_shadow_mode;
uniform int u_shadow_light;
uniform int u_unlit;
uniform int u_light_count;
uniform vec4 u_light[8];
uniform vec3 u_light_color[8];
uniform float u_light_range[8];
uniform vec4 u_light_spot[8];
uniform vec3 u_fog_color;
out vec4 frag_color;
float lit_fraction() {
  vec3 p = v_shadow;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  return texture(u_shadow_map, vec3(p.xy, p.z - 0.0015));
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
  frag_color = vec4(u_unlit == 2 ? color : mix(color, u_fog_color, v_fog), base.a);
}
)";

const char* kDepthFragmentShader = R"(#version 300 es
precision mediump float;
void main() {}
)";

GlRenderer::Uniforms locate_uniforms(GLuint program) {
  auto at = [&](const char* name) { return glGetUniformLocation(program, name); };
  GlRenderer::Uniforms u;
  u.view_projection = at("u_view_projection");
  u.model = at("u_model");
  u.normal_model = at("u_normal_model");
  u.skinned = at("u_skinned");
  u.joints = at("u_joints");
  u.light_matrix = at("u_light_matrix");
  u.eye = at("u_eye");
  u.fog_far = at("u_fog_far");
  u.fog_color = at("u_fog_color");
  u.unlit = at("u_unlit");
  u.shadow_light = at("u_shadow_light");
  u.shadow_mode = at("u_shadow_mode");
  u.light_count = at("u_light_count");
  u.light = at("u_light");
  u.light_color = at("u_light_color");
  u.light_range = at("u_light_range");
  u.light_spot = at("u_light_spot");
  return u;
}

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
  // Whether a sphere moved from `from` to `to` may touch the volume: no
  // plane has both ends outside it.
  bool sees_sweep(vec3 from, vec3 to, float radius) const {
    for (const vec4& p : planes)
      if (glm::dot(vec3(p), from) + p.w < -radius && glm::dot(vec3(p), to) + p.w < -radius) return false;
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

// One primitive of a model as this frame draws it. Still and skinned models
// both draw from their own buffers, uploaded once (gl_models.h).
struct GlRenderer::ModelDraw {
  const GlPrimitive* primitive = nullptr;
  glm::mat4 model{1.0f};
  glm::mat3 normals{1.0f};
  int pose = -1;  // into poses_; -1: still
  uint32_t texture = 0;
  vec4 color{1.0f};
  float order = 0.0f;  // smaller draws first in the view
  bool in_view = true;
  bool in_light = true;
  bool unlit = false;
  bool double_sided = false;
  bool mirrored = false;  // a negative scale turns its winding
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
  view_uniforms_ = locate_uniforms(program_);
  depth_uniforms_ = locate_uniforms(depth_program_);
  // Texture unit 0 the picture, 1 the shadow map.
  glUseProgram(program_);
  glUniform1i(glGetUniformLocation(program_, "u_texture"), 0);
  glUniform1i(glGetUniformLocation(program_, "u_shadow_map"), 1);
  glUseProgram(0);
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

void GlRenderer::draw_models(const Uniforms& u, bool shadow_pass) {
  // Front faces wind clockwise on screen in the view (its Z flip mirrors)
  // and counter-clockwise in the light's view. The shadow map keeps the
  // back faces: a closed caster still shadows, the ground sheet stays out,
  // and lit faces do not shadow themselves.
  GLenum front = shadow_pass ? GL_CCW : GL_CW;
  GLenum flipped = shadow_pass ? GL_CW : GL_CCW;
  glEnable(GL_CULL_FACE);
  glCullFace(shadow_pass ? GL_FRONT : GL_BACK);
  glFrontFace(front);
  glUniform1i(u.skinned, 0);
  bool was_skinned = false, was_unlit = false, was_mirrored = false, was_culled = true;
  int pose = -1;
  GLuint vao = 0, texture = 0;
  for (const ModelDraw& d : draws_) {
    if (shadow_pass ? !d.in_light || d.unlit : !d.in_view) continue;
    bool is_skinned = d.pose >= 0;
    if (is_skinned != was_skinned) glUniform1i(u.skinned, is_skinned ? 1 : 0);
    was_skinned = is_skinned;
    if (!shadow_pass && d.unlit != was_unlit) glUniform1i(u.unlit, d.unlit ? 2 : 0);
    was_unlit = !shadow_pass && d.unlit;
    if (d.mirrored != was_mirrored) glFrontFace(d.mirrored ? flipped : front);
    was_mirrored = d.mirrored;
    if (d.double_sided == was_culled) (d.double_sided ? glDisable : glEnable)(GL_CULL_FACE);
    was_culled = !d.double_sided;
    if (d.primitive->vao != vao) glBindVertexArray(vao = d.primitive->vao);
    if (!shadow_pass) {
      glVertexAttrib4fv(2, glm::value_ptr(d.color));
      if (d.texture != texture) glBindTexture(GL_TEXTURE_2D, texture = d.texture);
      glUniformMatrix3fv(u.normal_model, 1, GL_FALSE, glm::value_ptr(d.normals));
    }
    glUniformMatrix4fv(u.model, 1, GL_FALSE, glm::value_ptr(d.model));
    if (is_skinned && d.pose != pose) {
      const std::vector<mat4>& j = poses_[d.pose];
      glUniformMatrix4fv(u.joints, static_cast<GLsizei>(std::min<size_t>(j.size(), kMaxJoints)), GL_FALSE,
                         glm::value_ptr(j[0]));
      pose = d.pose;
    }
    glDrawElements(GL_TRIANGLES, d.primitive->count, GL_UNSIGNED_INT, nullptr);
    ++stats_.draw_calls;
    stats_.triangles += d.primitive->count / 3;
  }
  // The streamed lists after are in world space, of either winding.
  glDisable(GL_CULL_FACE);
  glFrontFace(GL_CCW);
  glCullFace(GL_BACK);
  glUniform1i(u.skinned, 0);
  if (!shadow_pass) glUniform1i(u.unlit, 0);
  glm::mat4 identity(1.0f);
  glm::mat3 identity3(1.0f);
  glUniformMatrix4fv(u.model, 1, GL_FALSE, glm::value_ptr(identity));
  glUniformMatrix3fv(u.normal_model, 1, GL_FALSE, glm::value_ptr(identity3));
  glBindVertexArray(vao_);
  if (!shadow_pass) glBindTexture(GL_TEXTURE_2D, white_);
  draw_stream(GL_TRIANGLES, 0, plain_count_);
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
  // A caster matters where its shadow may fall in the view: its bounds swept
  // along the light as far as a shadow reaches over the ground.
  vec3 light_dir = shadow_light >= 0 ? glm::normalize(vec3(where[shadow_light])) : vec3(0.0f, -1.0f, 0.0f);
  float reach = kShadowReach / std::max(std::abs(light_dir.y), 0.25f);
  auto casts_into_view = [&](vec3 c, float r) {
    return shadow_light >= 0 && light_box.sees(c, r) && frustum.sees_sweep(c, c + light_dir * (reach + r), r);
  };

  // What to draw: models where the assets have them, stand-ins for the rest.
  draws_.clear();
  size_t poses = 0;
  AnimationLibrary& animations = animation_library(world);
  std::vector<MeshRenderer*> modelled;
  for (MeshRenderer* r : world.find_objects_of_type<MeshRenderer>()) {
    if (!renderer_shown(*r)) continue;
    const MeshModel* m = models_->mesh(r->mesh.name);
    if (!m) continue;
    modelled.push_back(r);
    GameObject& o = r->object();
    const Model& model = *m->file->model;
    bool skinned = m->skin >= 0;
    // Skinned vertices are in the model's frame, a still node is placed by its own transform.
    glm::mat4 placed = skinned ? o.world_matrix() : o.world_matrix() * m->rest;
    Material* material = r->shared_material();
    vec4 tint = material ? material->color : vec4(1.0f);
    uint32_t texture = material && material->main_texture ? models_->texture(material->main_texture.name) : 0;
    vec3 center = transform_point(placed, m->center);
    // A pose may reach past the rest bounds.
    float radius = m->radius * largest_scale(placed) * (skinned ? 1.5f : 1.0f);
    bool in_view = frustum.sees(center, radius);
    bool in_light = casts_into_view(center, radius);
    if (!in_view && !in_light) continue;
    int pose = -1;
    if (skinned) {
      Pose p = animated_pose(model, o.get_component<ClipPlayer>(), o.get_component<Animator>(), animations);
      if (poses_.size() <= poses) poses_.emplace_back();
      poses_[poses] = joint_matrices(model, m->skin, model_transforms(model, p));
      const std::vector<mat4>& joints = poses_[poses];
      if (joints.empty() || joints.size() > static_cast<size_t>(kMaxJoints)) {
        world.log().once("render.joints:" + r->mesh.name,
                         "render: mesh \"" + r->mesh.name + "\" has " + std::to_string(joints.size()) +
                             " joints; at most " + std::to_string(kMaxJoints) + " are drawn");
        if (joints.empty()) continue;
      }
      pose = static_cast<int>(poses++);
    }
    // Near to far, so the depth test spares the pixels behind; what the eye
    // stands inside (the ground) after, the unlit background last.
    float distance = glm::length(center - v.eye);
    float order = distance < radius ? 1e6f + distance : distance;
    glm::mat3 normals = normal_matrix(placed);
    bool mirrored = glm::determinant(glm::mat3(placed)) < 0.0f;
    for (const GlPrimitive& p : m->file->meshes[m->mesh]) {
      const ModelMaterial* mat = p.material >= 0 && static_cast<size_t>(p.material) < model.materials.size()
                                     ? &model.materials[p.material]
                                     : nullptr;
      ModelDraw d;
      d.primitive = &p;
      d.model = placed;
      d.normals = normals;
      d.pose = pose;
      d.texture = texture ? texture : white_;
      if (!texture && mat && mat->image >= 0 && static_cast<size_t>(mat->image) < m->file->images.size() &&
          m->file->images[mat->image])
        d.texture = m->file->images[mat->image];
      d.color = tint * (mat ? mat->base_color : vec4(1.0f));
      d.unlit = mat && mat->unlit;
      d.double_sided = mat && mat->double_sided;
      d.order = d.unlit ? 2e6f + distance : order;
      d.in_view = in_view;
      d.in_light = in_light;
      d.mirrored = mirrored;
      draws_.push_back(d);
    }
  }
  std::stable_sort(draws_.begin(), draws_.end(),
                   [](const ModelDraw& a, const ModelDraw& b) { return a.order < b.order; });
  SceneMeshOptions options;
  options.debug = debug_view_;
  options.drawn_elsewhere = [&](const MeshRenderer& r) {
    return std::find(modelled.begin(), modelled.end(), &r) != modelled.end();
  };
  options.more_sprites = [&](std::vector<SceneSprite>& out) {
    if (more_sprites_) more_sprites_(world, out);
  };
  build_scene_mesh(world, mesh_, options);

  // The streamed lists: stand-ins first (in both passes, after the models).
  stream_.clear();
  for (const SceneVertex& s : mesh_.opaque) stream_.push_back({s.position, s.normal, s.color, {}});
  plain_count_ = static_cast<int>(stream_.size());
  // After the opaque lists: the grid (debug view, or a scene with nothing
  // else to show), then see-through debug shapes.
  int grid_first = static_cast<int>(stream_.size());
  bool grid = debug_view_ || (draws_.empty() && plain_count_ == 0);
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

  glDisable(GL_CULL_FACE);  // draw_models culls its own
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
    glUniformMatrix4fv(depth_uniforms_.view_projection, 1, GL_FALSE, glm::value_ptr(light_matrix));
    draw_models(depth_uniforms_, true);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }

  glViewport(0, 0, width, height);
  glClearColor(v.clear.r, v.clear.g, v.clear.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glUseProgram(program_);
  const Uniforms& u = view_uniforms_;
  glUniformMatrix4fv(u.view_projection, 1, GL_FALSE, glm::value_ptr(v.view_projection));
  glUniform3fv(u.eye, 1, glm::value_ptr(v.eye));
  glUniform3f(u.fog_color, v.clear.r, v.clear.g, v.clear.b);
  glUniform1f(u.fog_far, std::min(v.far_clip, 120.0f));
  glUniform1i(u.light_count, count);
  glUniform4fv(u.light, count, glm::value_ptr(where[0]));
  glUniform3fv(u.light_color, count, glm::value_ptr(color[0]));
  glUniform1fv(u.light_range, count, range);
  glUniform4fv(u.light_spot, count, glm::value_ptr(spot[0]));
  glUniform1i(u.shadow_light, shadow_light);
  glUniform1i(u.shadow_mode, shadow_light < 0                    ? 0
                             : shadow_mode == ShadowMode::Hard ? 1
                                                               : 2);
  // Shadow-map coordinates: clip space to 0..1.
  glm::mat4 to_texture = glm::translate(glm::mat4(1.0f), vec3(0.5f)) * glm::scale(glm::mat4(1.0f), vec3(0.5f));
  glm::mat4 shadow_matrix = to_texture * light_matrix;
  glUniformMatrix4fv(u.light_matrix, 1, GL_FALSE, glm::value_ptr(shadow_matrix));
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadow_map_);
  GLint filter = shadow_mode == ShadowMode::Hard ? GL_NEAREST : GL_LINEAR;
  if (filter != shadow_filter_) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    shadow_filter_ = filter;
  }
  glActiveTexture(GL_TEXTURE0);
  glUniform1i(u.unlit, 0);
  draw_models(u, false);

  glBindVertexArray(vao_);
  glBindTexture(GL_TEXTURE_2D, white_);
  if (grid) {
    glUniform1i(u.unlit, 1);
    draw_stream(GL_LINES, grid_first, static_cast<int>(grid_.size()));
    glUniform1i(u.unlit, 0);
  }
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  draw_stream(GL_TRIANGLES, debug_first, static_cast<int>(mesh_.debug.size()));
  glUniform1i(u.unlit, 1);
  draw_stream(GL_TRIANGLES, sprite_first[0], sprite_count[0]);
  glBindTexture(GL_TEXTURE_2D, dot_);
  draw_stream(GL_TRIANGLES, sprite_first[1], sprite_count[1]);
  glUniform1i(u.unlit, 0);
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
