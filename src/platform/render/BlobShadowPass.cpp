/*
 * Draws the shadows as instances of one two-triangle square, which the fragment shader fades into
 * a round spot. Gather rebuilds the list of blobs from the renderers it is given; Draw then scales
 * their opacity, uploads them and issues a single call. Init has to succeed, with a GL context
 * current, before Draw can be used.
 */
#include "platform/render/BlobShadowPass.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Scene.h"
#include "platform/render/MeshRenderer.h"

namespace tl {

namespace {

// aBlob.z is the radius: for a blob at x 4, z 2 with radius 0.5, corner (1, -1) lands at (4.5,
// 0.01, 1.5).
const char* kVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aBlob;
uniform mat4 uViewProj;
out vec2 vLocal;
out float vOpacity;
void main() {
  vLocal = aCorner;
  vOpacity = aBlob.w;
  vec3 world = vec3(aBlob.x + aCorner.x * aBlob.z, 0.01, aBlob.y + aCorner.y * aBlob.z);
  gl_Position = uViewProj * vec4(world, 1.0);
}
)";

// Full strength up to 0.35 of the radius, then falling to nothing at the rim. The square's corners
// lie at distance 1.41, so they stay transparent.
const char* kFragment = R"(
in vec2 vLocal;
in float vOpacity;
out vec4 fragColor;
void main() {
  float d = length(vLocal);
  float a = 1.0 - smoothstep(0.35, 1.0, d);
  fragColor = vec4(0.08, 0.1, 0.16, a * vOpacity);
}
)";

}  // namespace

bool BlobShadowPass::Init(std::string* error) {
  if (!program_.Build("blob shadow", kVertex, kFragment, error)) return false;
  const float corners[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  glGenBuffers(1, &quad_);
  glBindBuffer(GL_ARRAY_BUFFER, quad_);
  glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  glGenBuffers(1, &instances_);
  glBindBuffer(GL_ARRAY_BUFFER, instances_);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 0, nullptr);
  // Advances once per instance, so all six vertices of a square read the same blob.
  glVertexAttribDivisor(1, 1);
  glBindVertexArray(0);
  return true;
}

void BlobShadowPass::Release() {
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (quad_) glDeleteBuffers(1, &quad_);
  if (instances_) glDeleteBuffers(1, &instances_);
  vao_ = quad_ = instances_ = 0;
}

void BlobShadowPass::Gather(const std::vector<MeshRenderer*>& renderers) {
  blobs_.clear();
  for (MeshRenderer* r : renderers) {
    if (!r->castsBlobShadow || !r->Enabled() || !r->Object().ActiveInHierarchy()) continue;
    const SceneObject& o = r->Object();
    const glm::vec3 p = o.Position();
    const glm::vec3 s = o.LossyScale();
    // The larger horizontal scale is used and its sign dropped: blobRadius 0.5 under scale (-2, 1,
    // 1) gives 1.
    const float radius = r->blobRadius * std::max(std::fabs(s.x), std::fabs(s.z));
    if (radius <= 0) continue;
    const float height = std::max(p.y, 0.0f);
    // At height 2 the factor is 0.75; from 5.6 upwards it stays at 0.3.
    const float fade = std::clamp(1.0f - height / 8.0f, 0.3f, 1.0f);
    blobs_.emplace_back(p.x, p.z, radius, fade);
  }
}

void BlobShadowPass::Draw(const glm::mat4& viewProj, const RenderSettings& s, RenderStats& stats) {
  if (blobs_.empty()) return;
  program_.Use();
  glUniformMatrix4fv(program_.Uniform("uViewProj"), 1, GL_FALSE, &viewProj[0][0]);
  // Changes the list in place, so each Draw needs a fresh Gather or the setting is applied twice.
  for (glm::vec4& b : blobs_) b.w *= s.blobShadowOpacity;
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, instances_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(blobs_.size() * sizeof(glm::vec4)),
               blobs_.data(), GL_STREAM_DRAW);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Colour blends as usual while the target keeps its own alpha.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pulls the discs towards the viewer in depth, so ground at almost the same height does not
  // flicker through them.
  glPolygonOffset(-1, -4);
  glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(blobs_.size()));
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
  stats.drawCalls += 1;
  stats.blobShadows += blobs_.size();
}

}  // namespace tl
