/*
 * Derives view and projection matrices from the object's pose and the lens fields, and uses them
 * to convert between world, screen and viewport points. Everything is computed anew per call from
 * the scene's current screen size, so nothing goes stale after a resize. Screen y grows upward
 * from the bottom edge.
 */
#include "platform/core/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Scene.h"

namespace tl {

float Camera::Aspect() const {
  const glm::ivec2 s = GetScene().ScreenSize();
  // A screen without height gets a square aspect instead of a division by zero.
  return s.y > 0 ? static_cast<float>(s.x) / static_cast<float>(s.y) : 1.0f;
}

glm::mat4 Camera::ViewMatrix() const {
  const SceneObject& o = Object();
  const glm::vec3 p = o.Position();
  return glm::lookAt(p, p + o.Forward(), o.Up());
}

glm::mat4 Camera::ProjectionMatrix() const {
  return glm::perspective(glm::radians(fieldOfView), Aspect(), nearPlane, farPlane);
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
  const glm::vec4 view = ViewMatrix() * glm::vec4(world, 1);
  const glm::vec4 clip = ProjectionMatrix() * view;
  const glm::ivec2 s = GetScene().ScreenSize();
  // A point level with the camera has no projection to divide by.
  if (clip.w == 0) return {0, 0, 0};
  const glm::vec3 ndc = glm::vec3(clip) / clip.w;
  // View space looks along -z, so the returned z is the distance ahead of the camera and is
  // negative behind it.
  return {(ndc.x * 0.5f + 0.5f) * static_cast<float>(s.x),
          (ndc.y * 0.5f + 0.5f) * static_cast<float>(s.y), -view.z};
}

glm::vec3 Camera::ScreenToViewportPoint(const glm::vec3& screen) const {
  const glm::ivec2 s = GetScene().ScreenSize();
  return {s.x ? screen.x / static_cast<float>(s.x) : 0,
          s.y ? screen.y / static_cast<float>(s.y) : 0, screen.z};
}

glm::vec3 Camera::ViewportToScreenPoint(const glm::vec3& v) const {
  const glm::ivec2 s = GetScene().ScreenSize();
  return {v.x * static_cast<float>(s.x), v.y * static_cast<float>(s.y), v.z};
}

Ray Camera::ScreenPointToRay(const glm::vec3& screen) const {
  const glm::ivec2 s = GetScene().ScreenSize();
  const float nx = s.x ? screen.x / static_cast<float>(s.x) * 2 - 1 : 0;
  const float ny = s.y ? screen.y / static_cast<float>(s.y) * 2 - 1 : 0;
  // Undoes projection and view together, taking the pixel's points on the near and far planes back
  // to the world.
  const glm::mat4 inv = glm::inverse(ProjectionMatrix() * ViewMatrix());
  glm::vec4 nearP = inv * glm::vec4(nx, ny, -1, 1);
  glm::vec4 farP = inv * glm::vec4(nx, ny, 1, 1);
  // The inverse projection leaves w different from 1, so each point must be divided by it.
  nearP /= nearP.w;
  farP /= farP.w;
  // The ray starts on the near plane, not at the camera, and screen.z plays no part.
  return {glm::vec3(nearP), glm::normalize(glm::vec3(farP - nearP))};
}

}  // namespace tl
