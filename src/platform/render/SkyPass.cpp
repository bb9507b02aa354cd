/*
 * Fills the background with one screen-covering triangle whose colour depends on how steeply each
 * pixel looks upward. Draw relies on the depth left by earlier passes and puts the depth function
 * and mask back afterwards.
 */
#include "platform/render/SkyPass.h"

namespace tl {

namespace {

// Vertex IDs 0, 1 and 2 give (-1,-1), (3,-1) and (-1,3), which contain the whole screen. Equal z
// and w put it at depth 1.
const char* kVertex = R"(
out vec2 vNdc;
void main() {
  // One triangle that covers the screen, no vertex buffer needed.
  vec2 p = vec2(float((gl_VertexID & 1) << 2) - 1.0, float((gl_VertexID & 2) << 1) - 1.0);
  vNdc = p;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Unprojecting the pixel at the near and far planes gives its view direction. The top colour is
// reached at an upward component of 0.55; at 0.1375, t is 0.25 and the root makes an even mix.
const char* kFragment = R"(
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform int uHasCamera;
uniform vec3 uTop;
uniform vec3 uBottom;
out vec4 fragColor;
void main() {
  float t;
  if (uHasCamera == 1) {
    vec4 a = uInvViewProj * vec4(vNdc, -1.0, 1.0);
    vec4 b = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(b.xyz / b.w - a.xyz / a.w);
    t = clamp(dir.y / 0.55, 0.0, 1.0);
  } else {
    t = vNdc.y * 0.5 + 0.5;
  }
  fragColor = vec4(mix(uBottom, uTop, sqrt(t)), 1.0);
}
)";

}  // namespace

bool SkyPass::Init(std::string* error) {
  if (!program_.Build("sky", kVertex, kFragment, error)) return false;
  glGenVertexArrays(1, &vao_);
  return true;
}

void SkyPass::Release() {
  if (vao_) glDeleteVertexArrays(1, &vao_);
  vao_ = 0;
}

void SkyPass::Draw(const glm::mat4& invViewProj, bool hasCamera, const RenderSettings& s,
                   RenderStats& stats) {
  program_.Use();
  glUniformMatrix4fv(program_.Uniform("uInvViewProj"), 1, GL_FALSE, &invViewProj[0][0]);
  glUniform1i(program_.Uniform("uHasCamera"), hasCamera ? 1 : 0);
  glUniform3fv(program_.Uniform("uTop"), 1, &s.skyTop.x);
  glUniform3fv(program_.Uniform("uBottom"), 1, &s.skyBottom.x);
  // Drawn at the far plane after the opaque meshes: only the pixels nothing covers are shaded.
  glEnable(GL_DEPTH_TEST);
  // The triangle's depth equals the cleared depth, so GL_LESS would reject it everywhere.
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(vao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  stats.drawCalls += 1;
}

}  // namespace tl
