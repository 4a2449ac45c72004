/*
 * Compiles a vertex and a fragment shader and links them into the program the class owns. Build
 * passes each stage through Compile, and InfoLog fetches the driver's message when a stage or the
 * link fails. The shader objects are released on every path.
 */
#include "engine/platform/gles/ShaderProgram.h"

#include <vector>

namespace engine::gles {
namespace {

std::string InfoLog(GLuint _Object, bool _IsProgram) {
  GLint length = 0;
  if (_IsProgram) glGetProgramiv(_Object, GL_INFO_LOG_LENGTH, &length);
  else glGetShaderiv(_Object, GL_INFO_LOG_LENGTH, &length);
  // The reported length counts the closing zero and is 0 when there is no log; one zero byte then
  // still makes a valid empty string.
  std::vector<char> text(static_cast<size_t>(length > 1 ? length : 1), '\0');
  if (_IsProgram) glGetProgramInfoLog(_Object, length, nullptr, text.data());
  else glGetShaderInfoLog(_Object, length, nullptr, text.data());
  return text.data();
}

GLuint Compile(GLenum _Stage, const char* _Source, std::string& _Error) {
  GLuint shader = glCreateShader(_Stage);
  glShaderSource(shader, 1, &_Source, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    _Error = (_Stage == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + InfoLog(shader, false);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

ShaderProgram::~ShaderProgram() {
  if (m_Program) glDeleteProgram(m_Program);
}

bool ShaderProgram::Build(const char* _Vertex, const char* _Fragment, std::string& _Error) {
  GLuint vs = Compile(GL_VERTEX_SHADER, _Vertex, _Error);
  if (!vs) return false;
  GLuint fs = Compile(GL_FRAGMENT_SHADER, _Fragment, _Error);
  if (!fs) {
    glDeleteShader(vs);
    return false;
  }
  m_Program = glCreateProgram();
  glAttachShader(m_Program, vs);
  glAttachShader(m_Program, fs);
  glLinkProgram(m_Program);
  // GL only marks an attached shader for deletion, so both live on until the program goes.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(m_Program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    _Error = "link: " + InfoLog(m_Program, true);
    glDeleteProgram(m_Program);
    // Back to zero, so the destructor does not delete the same id again.
    m_Program = 0;
    return false;
  }
  return true;
}

}  // namespace engine::gles
