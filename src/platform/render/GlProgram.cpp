/*
 * Compiles two shaders, links them and takes over the result only when each step has worked.
 * Everything here needs a current GL context, which also decides the header that Compile puts
 * before the source.
 */
#include "platform/render/GlProgram.h"

#include <cstring>
#include <vector>

namespace tl {

namespace {

// Returns 0 on failure and fills *log, which must not be null. The header goes first because
// #version has to precede all other code.
GLuint Compile(GLenum type, const char* source, std::string* log) {
  const char* header = GlProgram::DesktopContext()
                           ? "#version 330 core\n"
                           : "#version 300 es\nprecision highp float;\nprecision mediump int;\n";
  const char* parts[2] = {header, source};
  GLuint s = glCreateShader(type);
  glShaderSource(s, 2, parts, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
    // Holds at least one zero byte, so it reads as an empty string when there is no log.
    std::vector<char> text(static_cast<size_t>(len > 1 ? len : 1), '\0');
    glGetShaderInfoLog(s, static_cast<GLsizei>(text.size()), nullptr, text.data());
    *log = text.data();
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

bool GlProgram::DesktopContext() {
  const char* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  // Without a version string the answer is false, which selects the ES header.
  return v && !std::strstr(v, "OpenGL ES");
}

GlProgram::~GlProgram() {
  if (id_) glDeleteProgram(id_);
}

bool GlProgram::Build(const char* name, const char* vertexSource, const char* fragmentSource,
                      std::string* error) {
  std::string log;
  GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, &log);
  if (!vs) {
    if (error) *error = std::string(name) + " vertex shader: " + log;
    return false;
  }
  GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, &log);
  if (!fs) {
    glDeleteShader(vs);
    if (error) *error = std::string(name) + " fragment shader: " + log;
    return false;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  // Attached shaders are only marked here; GL frees them together with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char text[1024] = {0};
    glGetProgramInfoLog(p, sizeof(text), nullptr, text);
    glDeleteProgram(p);
    if (error) *error = std::string(name) + " link: " + text;
    return false;
  }
  // Replaced only after a good link, so a failed rebuild leaves the earlier program usable.
  if (id_) glDeleteProgram(id_);
  id_ = p;
  return true;
}

}  // namespace tl
