#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

namespace tl {

// Triangle mesh data on the CPU: one position, normal and RGBA colour per vertex, three indices
// per triangle, counter-clockwise front faces. Shared between renderers and never changed once
// handed out, so the renderer can keep one GPU copy per mesh.
struct Mesh {
  std::vector<glm::vec3> positions;
  std::vector<glm::vec3> normals;
  std::vector<glm::vec4> colors;
  std::vector<uint32_t> indices;

  size_t VertexCount() const { return positions.size(); }
  size_t TriangleCount() const { return indices.size() / 3; }
  // Same number of positions, normals and colours, whole triangles, indices in range.
  bool Valid() const;
  // Axis-aligned bounds {min, max}; both zero for an empty mesh.
  void Bounds(glm::vec3& min, glm::vec3& max) const;
};
using MeshRef = std::shared_ptr<const Mesh>;

}  // namespace tl
