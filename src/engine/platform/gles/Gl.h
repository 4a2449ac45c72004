#pragma once
// The one place the renderer takes OpenGL ES 3.0 from. Only plain GLES 3.0
// calls are used, so the same code runs on WebGL 2.

#include <GLES3/gl3.h>

namespace engine::gles {

// Streams a frame's vertices into the bound array buffer and draws them as
// triangles. The buffer grows to twice the need when too small, so a steady
// scene stops reallocating it after the first frames.
inline void StreamTriangles(GLsizeiptr& bufferBytes, const void* vertices, GLsizeiptr bytes, GLsizei count) {
  if (bytes > bufferBytes) {
    bufferBytes = bytes * 2;
    glBufferData(GL_ARRAY_BUFFER, bufferBytes, nullptr, GL_DYNAMIC_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, vertices);
  glDrawArrays(GL_TRIANGLES, 0, count);
}

}  // namespace engine::gles
