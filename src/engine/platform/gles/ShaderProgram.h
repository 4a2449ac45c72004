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

  // False with error set (the compiler's log) when a stage fails.
  bool Build(const char* vertex, const char* fragment, std::string& error);
  GLuint Id() const { return m_Program; }
  void Use() const { glUseProgram(m_Program); }
  // -1 for a uniform the compiler dropped; GL ignores writes to -1.
  GLint Uniform(const char* name) const { return glGetUniformLocation(m_Program, name); }

private:
  GLuint m_Program = 0;
};

}  // namespace engine::gles
