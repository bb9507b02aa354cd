/*
 * Builds the Bullet sphere: radius 0.5 under scale (1, -3, 2) gives 1.5, and no result is below
 * 0.0005.
 */
#include "platform/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btSphereShape.h>

namespace tl {

btCollisionShape* SphereCollider::MakeShape(const glm::vec3& scale) const {
  const glm::vec3 s = glm::abs(scale);
  const float r = std::fabs(radius) * std::max(s.x, std::max(s.y, s.z));
  return new btSphereShape(std::max(r, 0.0005f));
}

}  // namespace tl
