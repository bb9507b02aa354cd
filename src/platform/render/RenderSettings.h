#pragma once
#include <glm/glm.hpp>

namespace tl {

// The look of the 3D pass: one sun, a soft sky/ground ambient, fog toward the horizon colour.
struct RenderSettings {
  glm::vec3 sunDirection{0.35f, 0.85f,
                         -0.4f};  // from the ground toward the sun (normalised on use)
  glm::vec3 sunColor{0.9f, 0.86f, 0.78f};
  glm::vec3 ambient{0.52f, 0.58f, 0.68f};        // light from the sky above
  glm::vec3 groundAmbient{0.36f, 0.33f, 0.28f};  // light bounced from the ground below
  glm::vec3 fogColor{0.78f, 0.9f, 0.98f};
  float fogStart = 35;  // view distance where fog begins
  float fogEnd = 110;   // view distance where only fog is left
  glm::vec3 skyTop{0.35f, 0.62f, 0.95f};
  glm::vec3 skyBottom{0.78f, 0.9f, 0.98f};
  float blobShadowOpacity = 0.35f;
};

}  // namespace tl
