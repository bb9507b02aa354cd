#pragma once
#include <string>

#include <GLES3/gl3.h>

namespace tl {

// A linked shader program. Sources leave out the #version line: it is chosen for the current
// context (GLSL ES 3.00, or 3.30 core on a desktop context), so one source serves both.
class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  bool Build(const char* name, const char* vertexSource, const char* fragmentSource,
             std::string* error);
  void Use() const { glUseProgram(id_); }
  GLint Uniform(const char* name) const { return glGetUniformLocation(id_, name); }
  GLuint Id() const { return id_; }

  // True when the current context is desktop GL rather than GL ES.
  static bool DesktopContext();

 private:
  GLuint id_ = 0;
};

}  // namespace tl
