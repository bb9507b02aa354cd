#pragma once
#include <glm/glm.hpp>

namespace tl {

class Collider;
class SceneObject;

// The nearest thing a ray met. `object` is nullptr for the ground plane; `collider` is
// nullptr for the ground plane and for character capsules.
struct RaycastHit {
  SceneObject* object = nullptr;
  Collider* collider = nullptr;
  glm::vec3 point{0};
  float distance = 0;
};

}  // namespace tl
