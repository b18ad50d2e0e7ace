/*
 * Compiles two shader stages, links them into one program and describes float vertex attributes. A
 * failed build is logged and gives 0, with the GL objects made so far deleted.
 */
#include "platform/render/gl_program.h"

#include <string>

#include "platform/base/log.h"

namespace pq {

namespace {

GLuint compile(GLenum kind, const char* source, const char* what, Log& log) {
  GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char text[1024] = {};
    glGetShaderInfoLog(shader, sizeof text, nullptr, text);
    log.line(std::string(what) + ": shader does not compile: " + text);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

GLuint build_gl_program(const char* vertex_source, const char* fragment_source, const char* what, Log& log) {
  GLuint vs = compile(GL_VERTEX_SHADER, vertex_source, what, log);
  // Compiled even if the vertex stage failed, so both stages' errors reach the log in one run.
  GLuint fs = compile(GL_FRAGMENT_SHADER, fragment_source, what, log);
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return 0;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // Attached shaders are only marked for deletion here; GL frees them with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    log.line(std::string(what) + ": shaders do not link");
    glDeleteProgram(program);
    return 0;
  }
  return program;
}

void float_attribute(GLuint index, GLint size, GLsizei stride, size_t offset) {
  glEnableVertexAttribArray(index);
  // With an array buffer bound, GL takes this pointer as a byte offset into it.
  glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
}

}  // namespace pq
