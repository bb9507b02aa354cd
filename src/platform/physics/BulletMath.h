/*
 * Converts vectors, rotations and poses between glm and Bullet.
 */
#pragma once
#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace tl {

inline btVector3 ToBt(const glm::vec3& v) { return btVector3(v.x, v.y, v.z); }
inline glm::vec3 ToGlm(const btVector3& v) { return glm::vec3(v.x(), v.y(), v.z()); }
inline btQuaternion ToBt(const glm::quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
// glm's constructor takes w first, while Bullet's takes it last.
inline glm::quat ToGlm(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }
inline btTransform MakeTransform(const glm::vec3& p, const glm::quat& q) {
  // Bullet builds its rotation matrix from this, so drifted quaternions are brought to unit length
  // first.
  return btTransform(ToBt(glm::normalize(q)), ToBt(p));
}

}  // namespace tl
