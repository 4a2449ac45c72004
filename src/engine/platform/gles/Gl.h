#pragma once
// The one place the renderer takes OpenGL ES 3.0 from. Only plain GLES 3.0
// calls are used, so the same code runs on WebGL 2.

#include <GLES3/gl3.h>

namespace engine::gles {

// Streams a frame's vertices into the bound array buffer and draws them as
// triangles. The buffer grows to twice the need when too small, so a steady
// scene stops reallocating it after the first frames.
inline void StreamTriangles(GLsizeiptr& _BufferBytes, const void* _Vertices, GLsizeiptr _Bytes, GLsizei _Count) {
  if (_Bytes > _BufferBytes) {
    _BufferBytes = _Bytes * 2;
    glBufferData(GL_ARRAY_BUFFER, _BufferBytes, nullptr, GL_DYNAMIC_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, _Bytes, _Vertices);
  glDrawArrays(GL_TRIANGLES, 0, _Count);
}

}  // namespace engine::gles
