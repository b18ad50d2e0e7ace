#include "platform/render/gl_renderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <string>

#include "platform/render/gl_program.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/runtime/world.h"

namespace pq {

namespace {

constexpr int kMaxLights = 8;

const char* kVertexShader = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_color;
uniform mat4 u_view_projection;
out vec3 v_world;
out vec3 v_normal;
out vec4 v_color;
void main() {
  v_world = a_position;
  v_normal = a_normal;
  v_color = a_color;
  gl_Position = u_view_projection * vec4(a_position, 1.0);
}
)";

// Lambert with a sky/ground ambient and distance fog into the clear colour.
// A light's w is 0 for a direction (pointing where the light goes), 1 for a
// position; spot lights carry their cone in u_light_spot (direction, cos).
const char* kFragmentShader = R"(#version 300 es
precision mediump float;
in vec3 v_world;
in vec3 v_normal;
in vec4 v_color;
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
void main() {
  vec3 color = v_color.rgb;
  if (u_unlit == 0) {
    vec3 n = normalize(v_normal);
    vec3 light = mix(vec3(0.25, 0.24, 0.22), vec3(0.55, 0.58, 0.62), n.y * 0.5 + 0.5);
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
      light += u_light_color[i] * strength * max(dot(n, to_light), 0.0);
    }
    color *= light;
  }
  float fog = clamp(length(v_world - u_eye) / u_fog_far, 0.0, 1.0);
  frag_color = vec4(mix(color, u_fog_color, fog * fog), v_color.a);
}
)";

GLint uniform(GLuint program, const char* name) {
  return glGetUniformLocation(program, name);
}

// Lines every metre over 100 m around the origin, a darker one every 10 m.
std::vector<SceneVertex> make_grid() {
  std::vector<SceneVertex> lines;
  const vec3 up{0.0f, 1.0f, 0.0f};
  for (int i = -50; i <= 50; ++i) {
    float f = static_cast<float>(i);
    vec4 c = i % 10 == 0 ? vec4(0.15f, 0.15f, 0.17f, 1.0f) : vec4(0.42f, 0.43f, 0.45f, 1.0f);
    lines.push_back({{f, 0.001f, -50.0f}, up, c});
    lines.push_back({{f, 0.001f, 50.0f}, up, c});
    lines.push_back({{-50.0f, 0.001f, f}, up, c});
    lines.push_back({{50.0f, 0.001f, f}, up, c});
  }
  return lines;
}

struct View {
  glm::mat4 view_projection{1.0f};
  vec3 eye{0.0f};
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
  return v;
}

}  // namespace

GlRenderer::~GlRenderer() {
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (program_) glDeleteProgram(program_);
}

bool GlRenderer::init(Log& log) {
  program_ = build_gl_program(kVertexShader, kFragmentShader, "render", log);
  if (!program_) return false;
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const GLsizei stride = sizeof(SceneVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(SceneVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(SceneVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(SceneVertex, color)));
  glBindVertexArray(0);
  grid_ = make_grid();
  return true;
}

void GlRenderer::upload_and_draw(const std::vector<SceneVertex>& vertices, uint32_t mode) {
  if (vertices.empty()) return;
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(SceneVertex)),
               vertices.data(), GL_STREAM_DRAW);
  glDrawArrays(mode, 0, static_cast<GLsizei>(vertices.size()));
}

void GlRenderer::draw(World& world, int width, int height) {
  if (!program_ || width <= 0 || height <= 0) return;
  View v = view_of(world, static_cast<float>(width) / static_cast<float>(height));
  glViewport(0, 0, width, height);
  glClearColor(v.clear.r, v.clear.g, v.clear.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_CULL_FACE);  // the Z flip of the view mirrors winding; primitives are closed anyway
  glDisable(GL_SCISSOR_TEST);

  glUseProgram(program_);
  glUniformMatrix4fv(uniform(program_, "u_view_projection"), 1, GL_FALSE,
                     glm::value_ptr(v.view_projection));
  glUniform3fv(uniform(program_, "u_eye"), 1, glm::value_ptr(v.eye));
  glUniform3f(uniform(program_, "u_fog_color"), v.clear.r, v.clear.g, v.clear.b);
  glUniform1f(uniform(program_, "u_fog_far"), std::min(v.far_clip, 120.0f));

  // Lights: the scene's, or a default sun so an unlit scene still reads.
  vec4 where[kMaxLights];
  vec3 color[kMaxLights];
  float range[kMaxLights];
  vec4 spot[kMaxLights];
  int count = 0;
  for (Light* l : world.find_objects_of_type<Light>()) {
    if (!l->enabled() || count == kMaxLights) continue;
    GameObject& o = l->object();
    color[count] = vec3(l->color) * l->intensity;
    range[count] = l->range;
    spot[count] = vec4(o.forward(), -2.0f);
    if (l->type == LightType::Directional) {
      where[count] = vec4(o.forward(), 0.0f);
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
  glUniform1i(uniform(program_, "u_light_count"), count);
  glUniform4fv(uniform(program_, "u_light"), count, glm::value_ptr(where[0]));
  glUniform3fv(uniform(program_, "u_light_color"), count, glm::value_ptr(color[0]));
  glUniform1fv(uniform(program_, "u_light_range"), count, range);
  glUniform4fv(uniform(program_, "u_light_spot"), count, glm::value_ptr(spot[0]));

  build_scene_mesh(world, mesh_, {.debug = debug_view_});
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glUniform1i(uniform(program_, "u_unlit"), 1);
  upload_and_draw(grid_, GL_LINES);
  glUniform1i(uniform(program_, "u_unlit"), 0);
  upload_and_draw(mesh_.opaque, GL_TRIANGLES);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  upload_and_draw(mesh_.debug, GL_TRIANGLES);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
  glUseProgram(0);
}

}  // namespace pq
