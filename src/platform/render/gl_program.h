#pragma once
// Builds a GL ES shader program from vertex and fragment sources (client only).

#include <GLES3/gl3.h>

#include <cstddef>

namespace pq {

class Log;

// The linked program, or 0 with the compile or link error logged under `what`.
GLuint build_gl_program(const char* vertex_source, const char* fragment_source, const char* what, Log& log);

// Points vertex attribute `index` of the bound vertex array at `size` floats,
// `offset` bytes into each `stride`-byte vertex of the bound array buffer.
void float_attribute(GLuint index, GLint size, GLsizei stride, size_t offset);

}  // namespace pq
