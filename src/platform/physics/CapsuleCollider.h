#pragma once
#include "platform/physics/Collider.h"

namespace tl {

// A capsule standing on the local Y axis.
class CapsuleCollider : public Cloneable<CapsuleCollider, Collider> {
 public:
  float radius = 0.5f;
  float height = 2;  // end to end, along the local Y axis

  btCollisionShape* MakeShape(const glm::vec3& scale) const override;
  glm::vec4 ShapeParams() const override { return glm::vec4(radius, height, 0, 0); }
  const char* TypeName() const override { return "CapsuleCollider"; }
};

}  // namespace tl
