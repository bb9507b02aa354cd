/*
 * Draws the scene's meshes in two steps, first deciding what is visible and then issuing one
 * instanced call per non-empty list. Gather sorts the visible renderers into one group per mesh,
 * orders them and has Upload pack every instance into a single buffer, leaving byte offsets in
 * each group. DrawOpaque and DrawTranslucent then walk those groups through DrawList, so they need
 * a Gather before them in the same frame. The order lists hold plain pointers into the group
 * table, which must not lose entries between Gather and the draws.
 */
#include "platform/render/MeshPass.h"

#include <algorithm>
#include <array>

#include <utility>

#include "platform/core/Scene.h"
#include "platform/render/MeshRenderer.h"

namespace tl {

namespace {

// The models are flat-shaded (each vertex carries its face's normal), so light worked out per
// vertex is the light per pixel. The vertex stage of a software rasteriser runs on one thread,
// so it only does the cheap part: the model's own 3x3 turns the normal (objects are scaled
// uniformly) and a few products light it; the fog stays per pixel, since a large ground face
// spans near and far.
const char* kVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in mat4 aModel;
layout(location = 7) in vec4 aTint;
uniform mat4 uViewProj;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
out vec4 vColor;
out vec3 vWorld;
void main() {
  vec4 world = aModel * vec4(aPos, 1.0);
  vec3 n = normalize(mat3(aModel) * aNormal);
  vec4 color = aColor * aTint;
  float sun = max(dot(n, uSunDir), 0.0);
  vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
  vColor = vec4(color.rgb * (ambient + uSunColor * sun), color.a);
  vWorld = world.xyz;
  gl_Position = uViewProj * world;
}
)";

// The fog curve is a smoothstep, so it starts and ends without a visible edge. With fog from 35 to
// 110, a point 53.75 away gives 0.25, which the curve lowers to about 0.16.
const char* kFragment = R"(
in vec4 vColor;
in vec3 vWorld;
uniform vec3 uFogColor;
uniform vec2 uFog;  // start, 1 / (end - start)
uniform vec3 uCameraPos;
out vec4 fragColor;
void main() {
  vec3 lit = vColor.rgb;
  float fog = clamp((distance(vWorld, uCameraPos) - uFog.x) * uFog.y, 0.0, 1.0);
  fragColor = vec4(mix(lit, uFogColor, fog * fog * (3.0 - 2.0 * fog)), vColor.a);
}
)";

}  // namespace

bool MeshPass::Init(std::string* error) {
  if (!program_.Build("mesh", kVertex, kFragment, error)) return false;
  glGenBuffers(1, &instanceBuffer_);
  return true;
}

// The order lists point into the group table, so all three are emptied together.
void MeshPass::Release() {
  groups_.clear();
  order_.clear();
  blendOrder_.clear();
  if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
  instanceBuffer_ = 0;
}

namespace {

// The six planes of a view-projection matrix (x, y, z, w with the inside positive).
std::array<glm::vec4, 6> FrustumPlanes(const glm::mat4& m) {
  // GLM indexes by column first, so each vector here gathers one row of the matrix. A point is
  // inside the left plane when x >= -w, which is row 3 plus row 0 being positive.
  const glm::vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
  const glm::vec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
  const glm::vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
  const glm::vec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
  std::array<glm::vec4, 6> p = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
  // Unit normals turn the plane equation into a true distance, which SphereOutside needs to
  // compare it with a radius.
  for (glm::vec4& plane : p) plane /= glm::length(glm::vec3(plane));
  return p;
}

// Conservative: a sphere near a frustum corner can miss the view yet lie behind no single plane,
// and is then drawn needlessly but never wrongly dropped.
bool SphereOutside(const std::array<glm::vec4, 6>& planes, const glm::vec3& c, float r) {
  for (const glm::vec4& p : planes)
    if (glm::dot(glm::vec3(p), c) + p.w < -r) return true;
  return false;
}

}  // namespace

void MeshPass::Gather(const std::vector<MeshRenderer*>& renderers, const glm::mat4& viewProj,
                      const glm::vec3& cameraPos) {
  const std::array<glm::vec4, 6> planes = FrustumPlanes(viewProj);
  // Groups outlive the frame, which keeps their vectors' storage and the measured sphere for
  // reuse.
  for (auto& kv : groups_) {
    kv.second.opaque.clear();
    kv.second.translucent.clear();
  }
  for (MeshRenderer* r : renderers) {
    if (!r->Enabled() || !r->mesh || r->mesh->indices.empty()) continue;
    const SceneObject& o = r->Object();
    if (!o.ActiveInHierarchy() || o.IsDestroying()) continue;
    Group& g = groups_[r->mesh.get()];
    // A group just created by the lookup holds no mesh yet, so it takes the reference here and has
    // its sphere measured below.
    if (g.mesh != r->mesh) {
      g.mesh = r->mesh;
      g.radius = -1;
    }
    // The sphere encloses the bounding box: corners (0,0,0) and (2,2,1) give centre (1,1,0.5) and
    // radius 1.5.
    if (g.radius < 0) {
      glm::vec3 lo, hi;
      g.mesh->Bounds(lo, hi);
      g.center = (lo + hi) * 0.5f;
      g.radius = glm::length(hi - lo) * 0.5f;
    }
    const glm::mat4& world = o.WorldMatrix();
    // The first three columns' lengths are the scales along the model's axes. Taking the largest
    // keeps the sphere big enough when they differ.
    const float scale =
        std::max({glm::length(glm::vec3(world[0])), glm::length(glm::vec3(world[1])),
                  glm::length(glm::vec3(world[2]))});
    if (SphereOutside(planes, glm::vec3(world * glm::vec4(g.center, 1)), g.radius * scale))
      continue;
    (r->tint.a < 0.999f ? g.translucent : g.opaque).push_back({world, r->tint});
  }
  for (auto& kv : groups_) {
    // Column 3 of a model matrix is its position. Squared distances sort the same way and save the
    // root.
    auto nearer = [&](const Instance& a, const Instance& b) {
      const glm::vec3 da = glm::vec3(a.model[3]) - cameraPos,
                      db = glm::vec3(b.model[3]) - cameraPos;
      return glm::dot(da, da) < glm::dot(db, db);
    };
    std::vector<Instance>& opaque = kv.second.opaque;
    std::sort(opaque.begin(), opaque.end(), nearer);
    const glm::vec3 d =
        opaque.empty() ? glm::vec3(0) : glm::vec3(opaque.front().model[3]) - cameraPos;
    // A group with only see-through instances gets 0 and sorts to the front, where the opaque pass
    // skips its empty list.
    kv.second.nearest = opaque.empty() ? 0 : glm::dot(d, d);
  }
  // Meshes that vanished drop out of the table so their memory can go.
  for (auto it = groups_.begin(); it != groups_.end();) {
    if (it->second.opaque.empty() && it->second.translucent.empty())
      it = groups_.erase(it);
    else
      ++it;
  }
  // Filled only after the erasing above, since a pointer to an erased group would dangle.
  order_.clear();
  for (auto& kv : groups_) order_.push_back(&kv.second);
  std::stable_sort(order_.begin(), order_.end(),
                   [](const Group* a, const Group* b) { return a->nearest < b->nearest; });
  // Upload copies the lists as they stand, so the sorting has to be finished by now.
  Upload();
  if (++frames_ % 120 == 0) cache_.Collect();
}

// Packs each group's opaque instances, then its see-through ones, back to back. At 80 bytes an
// instance, a first group with 3 and 2 gets offsets 0 and 240, and the next group starts at 400.
void MeshPass::Upload() {
  staging_.clear();
  for (auto& kv : groups_) {
    Group& g = kv.second;
    g.opaqueOffset = staging_.size() * sizeof(Instance);
    staging_.insert(staging_.end(), g.opaque.begin(), g.opaque.end());
    g.translucentOffset = staging_.size() * sizeof(Instance);
    staging_.insert(staging_.end(), g.translucent.begin(), g.translucent.end());
  }
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  const size_t bytes = staging_.size() * sizeof(Instance);
  if (bytes > instanceCapacity_) {
    // Room to spare avoids growing every frame: 100 instances need 8000 bytes and reserve 17120.
    instanceCapacity_ = bytes * 3 / 2 + 64 * sizeof(Instance);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr,
                 GL_STREAM_DRAW);
  } else {
    // Orphan the old storage so the driver need not wait for last frame's draws.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr,
                 GL_STREAM_DRAW);
  }
  if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), staging_.data());
}

// Runs before each of the two draws because the passes between them switch programs. Use comes
// first, as glUniform calls write to the current program.
void MeshPass::Setup(const View& view, const RenderSettings& s) {
  program_.Use();
  glUniformMatrix4fv(program_.Uniform("uViewProj"), 1, GL_FALSE, &view.viewProj[0][0]);
  // Normalising a zero vector would give NaN, so an unset direction means a sun straight overhead.
  const glm::vec3 sun =
      glm::length(s.sunDirection) > 0 ? glm::normalize(s.sunDirection) : glm::vec3(0, 1, 0);
  glUniform3fv(program_.Uniform("uSunDir"), 1, &sun.x);
  glUniform3fv(program_.Uniform("uSunColor"), 1, &s.sunColor.x);
  glUniform3fv(program_.Uniform("uSkyAmbient"), 1, &s.ambient.x);
  glUniform3fv(program_.Uniform("uGroundAmbient"), 1, &s.groundAmbient.x);
  glUniform3fv(program_.Uniform("uFogColor"), 1, &s.fogColor.x);
  const float span = s.fogEnd - s.fogStart;
  // An empty or reversed fog range yields factor 0, which turns fog off instead of dividing by
  // zero.
  glUniform2f(program_.Uniform("uFog"), s.fogStart, span > 1e-3f ? 1.0f / span : 0.0f);
  glUniform3fv(program_.Uniform("uCameraPos"), 1, &view.cameraPos.x);
}

void MeshPass::DrawList(bool translucent, RenderStats& stats) {
  // See-through instances blend in the order they always had; only the opaque ones reorder.
  std::vector<Group*>& order = translucent ? blendOrder_ : order_;
  if (translucent) {
    blendOrder_.clear();
    for (auto& kv : groups_) blendOrder_.push_back(&kv.second);
  }
  for (Group* group : order) {
    Group& g = *group;
    const MeshCache::Entry* e = cache_.Get(g.mesh, instanceBuffer_);
    if (!e) continue;
    // A mesh with see-through vertex colours joins the blended pass whatever its tint.
    const bool opaqueHere = e->translucent == translucent;
    // A mesh with solid vertex colours draws its opaque list in the first pass and its see-through
    // list in the second. One with see-through colours draws nothing in the first and both lists
    // in the second.
    const std::pair<const std::vector<Instance>*, size_t> lists[2] = {
        {opaqueHere ? &g.opaque : nullptr, g.opaqueOffset},
        {translucent ? &g.translucent : nullptr, g.translucentOffset}};
    for (const auto& l : lists) {
      if (!l.first || l.first->empty()) continue;
      glBindVertexArray(e->vao);
      // Attribute pointers capture the buffer bound at that moment and are stored in the bound
      // vertex array, so both binds precede PointInstances. The offset is what selects this list's
      // first instance.
      glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
      MeshCache::PointInstances(l.second);
      glDrawElementsInstanced(GL_TRIANGLES, e->indexCount, GL_UNSIGNED_INT, nullptr,
                              static_cast<GLsizei>(l.first->size()));
      stats.drawCalls += 1;
      stats.meshDrawCalls += 1;
      stats.instances += l.first->size();
      stats.triangles += static_cast<size_t>(e->indexCount / 3) * l.first->size();
    }
  }
  glBindVertexArray(0);
}

void MeshPass::DrawOpaque(const View& view, const RenderSettings& s, RenderStats& stats) {
  Setup(view, s);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CCW);
  glDisable(GL_BLEND);
  DrawList(false, stats);
}

void MeshPass::DrawTranslucent(const View& view, const RenderSettings& s, RenderStats& stats) {
  Setup(view, s);
  glEnable(GL_DEPTH_TEST);
  // Depth is still tested, so solid meshes hide what lies behind them, but not written, so
  // see-through surfaces do not cut each other out.
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  // Alpha uses factor ONE so that blending over an opaque pixel leaves it opaque: 0.5 + 1 * 0.5 =
  // 1, where the colour factors would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  DrawList(true, stats);
  glDepthMask(GL_TRUE);
}

}  // namespace tl
