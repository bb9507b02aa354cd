/*
 * Uploads a mesh to a vertex array and buffers of its own when Get first meets it, and hands back
 * the stored entry after that. Entries are keyed by mesh address and do not keep the mesh alive;
 * Collect frees those whose mesh is gone. Each vertex array also reads per-instance data from a
 * buffer the caller supplies, and PointInstances chooses where in that buffer reading starts.
 * Creating and freeing entries needs a current GL context.
 */
#include "platform/render/MeshCache.h"

#include <algorithm>
#include <utility>

#include <vector>

#include "platform/core/Log.h"

namespace tl {

namespace {
constexpr GLsizei kVertexFloats = 10;                   // position 3, normal 3, colour 4
constexpr GLsizei kInstanceBytes = 20 * sizeof(float);  // mat4 + tint
}  // namespace

MeshCache::~MeshCache() {
  for (auto& kv : entries_) Free(kv.second);
}

void MeshCache::Free(Entry& e) {
  if (e.vao) glDeleteVertexArrays(1, &e.vao);
  if (e.vbo) glDeleteBuffers(1, &e.vbo);
  if (e.ibo) glDeleteBuffers(1, &e.ibo);
  e.vao = e.vbo = e.ibo = 0;
}

// Acts on the vertex array and GL_ARRAY_BUFFER bound at the time of the call. A matrix fills four
// attribute slots, one per column. An instance takes 80 bytes, so offset 160 starts at the third,
// with its tint at byte 224.
void MeshCache::PointInstances(size_t byteOffset) {
  for (GLuint c = 0; c < 4; ++c)
    glVertexAttribPointer(kModelAttrib + c, 4, GL_FLOAT, GL_FALSE, kInstanceBytes,
                          reinterpret_cast<const void*>(byteOffset + c * 4 * sizeof(float)));
  glVertexAttribPointer(kTintAttrib, 4, GL_FLOAT, GL_FALSE, kInstanceBytes,
                        reinterpret_cast<const void*>(byteOffset + 16 * sizeof(float)));
}

// The camera looks down on the world, so the upper faces of a model (a crown over its trunk,
// the top of a crown over its underside) hide the lower ones: drawn first, they leave the
// hidden pixels to the depth test instead of being shaded and then painted over.
std::vector<uint32_t> MeshCache::HighestFirst(const Mesh& mesh) {
  const size_t triangles = mesh.indices.size() / 3;
  std::vector<std::pair<float, size_t>> order(triangles);
  for (size_t t = 0; t < triangles; ++t) {
    // A triangle is ranked by its highest corner.
    float top = mesh.positions[mesh.indices[3 * t]].y;
    for (size_t k = 1; k < 3; ++k) top = std::max(top, mesh.positions[mesh.indices[3 * t + k]].y);
    order[t] = {top, t};
  }
  std::stable_sort(order.begin(), order.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<uint32_t> out;
  out.reserve(mesh.indices.size());
  // Moves whole triangles and keeps their corner order, so the winding does not change.
  for (const auto& o : order)
    for (size_t k = 0; k < 3; ++k) out.push_back(mesh.indices[3 * o.second + k]);
  return out;
}

// Returns null for a missing, empty or invalid mesh. The pointer must not be kept across Collect,
// which may erase the entry.
const MeshCache::Entry* MeshCache::Get(const MeshRef& mesh, GLuint instanceBuffer) {
  if (!mesh || mesh->indices.empty()) return nullptr;
  auto it = entries_.find(mesh.get());
  if (it != entries_.end()) {
    // A new mesh can be allocated at the address of a freed one. Without this test it would be
    // drawn with the old geometry.
    if (it->second.owner.lock() == mesh) return &it->second;
    Free(it->second);
    entries_.erase(it);
  }
  if (!mesh->Valid()) {
    // The insertion succeeds only the first time, so a bad mesh is logged once rather than on
    // every call.
    if (rejected_.emplace(mesh.get(), true).second)
      Log::Error("Renderer: a mesh with mismatched vertex lists or indices is not drawn");
    return nullptr;
  }
  Entry e;
  e.owner = mesh;
  e.indexCount = static_cast<GLsizei>(mesh->indices.size());
  std::vector<float> data;
  data.reserve(mesh->positions.size() * kVertexFloats);
  for (size_t i = 0; i < mesh->positions.size(); ++i) {
    const glm::vec3& p = mesh->positions[i];
    const glm::vec3& n = mesh->normals[i];
    const glm::vec4& c = mesh->colors[i];
    data.insert(data.end(), {p.x, p.y, p.z, n.x, n.y, n.z, c.r, c.g, c.b, c.a});
    // A single vertex below this alpha marks the whole mesh translucent.
    if (c.a < 0.999f) e.translucent = true;
  }
  glGenVertexArrays(1, &e.vao);
  glBindVertexArray(e.vao);
  glGenBuffers(1, &e.vbo);
  glBindBuffer(GL_ARRAY_BUFFER, e.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
               GL_STATIC_DRAW);
  const GLsizei stride = kVertexFloats * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(6 * sizeof(float)));
  // Blending depends on the order of triangles, so translucent meshes keep theirs.
  const std::vector<uint32_t> indices = e.translucent ? mesh->indices : HighestFirst(*mesh);
  glGenBuffers(1, &e.ibo);
  // The vertex array remembers this binding, so it must be made while e.vao is bound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
               indices.data(), GL_STATIC_DRAW);
  // Attribute pointers capture the buffer bound at that moment, so this has to precede
  // PointInstances.
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
  for (GLuint a = kModelAttrib; a <= kTintAttrib; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribDivisor(a, 1);
  }
  PointInstances(0);
  glBindVertexArray(0);
  return &entries_.emplace(mesh.get(), std::move(e)).first->second;
}

void MeshCache::Collect() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.owner.expired()) {
      Free(it->second);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
  // Limits the memory spent on rejected addresses; after clearing, a bad mesh may be logged again.
  if (rejected_.size() > 1024) rejected_.clear();
}

}  // namespace tl
