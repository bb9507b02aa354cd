#pragma once
#include "platform/physics/Collider.h"

namespace tl {

// A sphere; a non-uniform scale uses its largest axis.
class SphereCollider : public Cloneable<SphereCollider, Collider> {
 public:
  float radius = 0.5f;

  btCollisionShape* MakeShape(const glm::vec3& scale) const override;
  glm::vec4 ShapeParams() const override { return glm::vec4(radius, 0, 0, 0); }
  const char* TypeName() const override { return "SphereCollider"; }
};

}  // namespace tl
