#pragma once
#include <cstddef>
#include <memory>
#include <unordered_map>

#include <GLES3/gl3.h>

#include "platform/render/Mesh.h"

namespace tl {

// One GPU copy (vertex array, vertex and index buffers) per mesh in use. Keyed by the mesh's
// address, guarded by a weak reference so a new mesh at a reused address is uploaded afresh.
class MeshCache {
 public:
  struct Entry {
    std::weak_ptr<const Mesh> owner;
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    bool translucent = false;  // some vertex colour has alpha < 1
  };

  MeshCache() = default;
  ~MeshCache();
  MeshCache(const MeshCache&) = delete;
  MeshCache& operator=(const MeshCache&) = delete;

  // The GPU copy of `mesh`, uploading it on first use; nullptr for an empty or broken mesh.
  // The vertex array reads per-instance data (model matrix, tint) from `instanceBuffer`.
  const Entry* Get(const MeshRef& mesh, GLuint instanceBuffer);
  // Frees the copies of meshes nobody holds any more.
  void Collect();
  size_t Size() const { return entries_.size(); }

  // Attribute slots shared with the mesh shader.
  static constexpr GLuint kModelAttrib = 3;  // 3..6, one column each
  static constexpr GLuint kTintAttrib = 7;
  // Points the instance attributes of the bound vertex array at `byteOffset`.
  static void PointInstances(size_t byteOffset);

 private:
  static void Free(Entry& e);
  static std::vector<uint32_t> HighestFirst(const Mesh& mesh);  // opaque triangles, upper first
  std::unordered_map<const Mesh*, Entry> entries_;
  std::unordered_map<const Mesh*, bool> rejected_;  // broken meshes, reported once
};

}  // namespace tl
