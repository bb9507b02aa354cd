#pragma once
#include <glm/glm.hpp>

namespace tl {

class Camera;

// The HUD position of a world point: the camera's screen point with z set to 0, ready for
// SetPosition on a HUD object. Points behind the camera give mirrored positions.
glm::vec3 ScreenPointOf(const Camera& camera, const glm::vec3& world);

}  // namespace tl
