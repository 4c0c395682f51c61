#pragma once
/// GlProgram: a linked OpenGL ES shader program made from two GLSL ES 3.00 sources, with
/// cached uniform locations. Compile and link errors are logged with the program's name and
/// the driver's message; the program then reads as not valid and draws nothing.

#include <string>

#include "render/GlHeaders.h"

namespace render {

class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  /// Compiles and links; false (logged) on failure.
  bool Build(const char* name, const char* vertexSource, const char* fragmentSource);
  bool Valid() const { return program_ != 0; }
  GLuint Id() const { return program_; }
  void Use() const { glUseProgram(program_); }
  /// Location of a uniform (-1 when the driver optimised it away).
  GLint Uniform(const char* name) const { return glGetUniformLocation(program_, name); }

 private:
  GLuint program_ = 0;
  std::string name_;
};

}  // namespace render
