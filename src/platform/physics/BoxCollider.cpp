#include "platform/physics/BoxCollider.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btBoxShape.h>

#include "platform/physics/BulletMath.h"

namespace tl {

btCollisionShape* BoxCollider::MakeShape(const glm::vec3& scale) const {
  const glm::vec3 half = glm::max(glm::abs(size * scale) * 0.5f, glm::vec3(0.0005f));
  auto* box = new btBoxShape(ToBt(half));
  // Bullet keeps the margin inside the box; thin boxes need a thinner one.
  const float smallest = std::min(half.x, std::min(half.y, half.z));
  box->setMargin(std::min(0.04f, smallest * 0.5f));
  return box;
}

}  // namespace tl
