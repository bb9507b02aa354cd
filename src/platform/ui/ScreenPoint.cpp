/*
 * Projects a world point through the camera and drops its depth.
 */
#include "platform/ui/ScreenPoint.h"

#include "platform/core/Camera.h"

namespace tl {

glm::vec3 ScreenPointOf(const Camera& camera, const glm::vec3& world) {
  const glm::vec3 p = camera.WorldToScreenPoint(world);
  return {p.x, p.y, 0};
}

}  // namespace tl
