#include "platform/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btCapsuleShape.h>

namespace tl {

btCollisionShape* CapsuleCollider::MakeShape(const glm::vec3& scale) const {
  const glm::vec3 s = glm::abs(scale);
  const float r = std::max(std::fabs(radius) * std::max(s.x, s.z), 0.0005f);
  const float total = std::fabs(height) * s.y;
  // Bullet measures the capsule between the two sphere centres.
  return new btCapsuleShape(r, std::max(total - 2 * r, 0.0f));
}

}  // namespace tl
