/*
 * Checks and measures mesh data by plain loops over its lists.
 */
#include "platform/render/Mesh.h"

namespace tl {

bool Mesh::Valid() const {
  if (normals.size() != positions.size() || colors.size() != positions.size()) return false;
  if (indices.size() % 3 != 0) return false;
  for (uint32_t i : indices)
    if (i >= positions.size()) return false;
  return true;
}

void Mesh::Bounds(glm::vec3& min, glm::vec3& max) const {
  if (positions.empty()) {
    min = max = glm::vec3(0);
    return;
  }
  // Starting from a real vertex keeps the origin out of the bounds of a mesh that lies away from
  // it.
  min = max = positions[0];
  for (const glm::vec3& p : positions) {
    min = glm::min(min, p);
    max = glm::max(max, p);
  }
}

}  // namespace tl
