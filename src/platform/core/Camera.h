#pragma once
#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace tl {

struct Ray {
  glm::vec3 origin;
  glm::vec3 direction;  // unit length
};

// A perspective camera looking along its object's +Z. Screen points are pixels with the
// origin at the bottom left; viewport points run from 0 to 1 across the screen.
class Camera : public Cloneable<Camera> {
 public:
  float fieldOfView = 60;  // vertical, degrees
  float nearPlane = 0.3f;
  float farPlane = 1000;

  glm::mat4 ViewMatrix() const;
  glm::mat4 ProjectionMatrix() const;
  // x, y in pixels, z the distance in front of the camera (negative behind it).
  glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
  glm::vec3 ScreenToViewportPoint(const glm::vec3& screen) const;
  glm::vec3 ViewportToScreenPoint(const glm::vec3& viewport) const;
  Ray ScreenPointToRay(const glm::vec3& screen) const;
  float Aspect() const;
  const char* TypeName() const override { return "Camera"; }
};

}  // namespace tl
