#pragma once
// ShaderProgram: a linked GLSL ES 3.00 program and its uniform locations.

#include <string>

#include "engine/platform/gles/Gl.h"

namespace engine::gles {

class ShaderProgram {
public:
  ShaderProgram() = default;
  ~ShaderProgram();
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;

  // False with _Error set (the compiler's log) when a stage fails.
  bool Build(const char* _Vertex, const char* _Fragment, std::string& _Error);
  GLuint Id() const { return m_Program; }
  void Use() const { glUseProgram(m_Program); }
  // -1 for a uniform the compiler dropped; GL ignores writes to -1.
  GLint Uniform(const char* _Name) const { return glGetUniformLocation(m_Program, _Name); }

private:
  GLuint m_Program = 0;
};

}  // namespace engine::gles
