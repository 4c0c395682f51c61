/*
 * Turns a vertex and a fragment source into a linked GL program. Build passes both stages through
 * Compile, links them and stores the result in program_ only once the link has succeeded; a failed
 * step logs the driver's text and frees what it made. Calls that reach GL need a current context,
 * the destructor's delete included.
 */
#include "render/GlProgram.h"

#include <vector>

#include "engine/platform/Log.h"

namespace render {
namespace {

GLuint Compile(const std::string& name, GLenum type, const char* source) {
  GLuint shader = glCreateShader(type);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return shader;
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  // The reported length includes the terminating null and is 0 when there is no log, so at least
  // one zeroed byte keeps log.data() a valid, empty C string.
  std::vector<char> log(static_cast<size_t>(length > 1 ? length : 1), '\0');
  glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
  engine::Log::Error("Render: [" + name + (type == GL_VERTEX_SHADER ? ".vert" : ".frag") +
                     "] shader does not compile, drawing without it: " + log.data());
  glDeleteShader(shader);
  return 0;
}

}  // namespace

GlProgram::~GlProgram() {
  if (program_ != 0) glDeleteProgram(program_);
}

bool GlProgram::Build(const char* name, const char* vertexSource, const char* fragmentSource) {
  name_ = name;
  GLuint vs = Compile(name_, GL_VERTEX_SHADER, vertexSource);
  GLuint fs = Compile(name_, GL_FRAGMENT_SHADER, fragmentSource);
  // Tested after both compiles, so one call logs the errors of both stages; the stage that did
  // compile is freed here.
  if (vs == 0 || fs == 0) {
    if (vs != 0) glDeleteShader(vs);
    if (fs != 0) glDeleteShader(fs);
    return false;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // Still attached, the shaders are only marked for deletion and go away together with the
  // program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(static_cast<size_t>(length > 1 ? length : 1), '\0');
    glGetProgramInfoLog(program, static_cast<GLsizei>(log.size()), nullptr, log.data());
    engine::Log::Error("Render: [" + name_ +
                       "] program does not link, drawing without it: " + log.data());
    glDeleteProgram(program);
    return false;
  }
  // Replaced only after a good link: a failed rebuild leaves the earlier program in place.
  if (program_ != 0) glDeleteProgram(program_);
  program_ = program;
  return true;
}

}  // namespace render
