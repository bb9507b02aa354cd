#pragma once
#include "platform/physics/Collider.h"

namespace tl {

// A box of `size` around `center`.
class BoxCollider : public Cloneable<BoxCollider, Collider> {
 public:
  glm::vec3 size{1};

  btCollisionShape* MakeShape(const glm::vec3& scale) const override;
  glm::vec4 ShapeParams() const override { return glm::vec4(size, 0); }
  const char* TypeName() const override { return "BoxCollider"; }
};

}  // namespace tl
