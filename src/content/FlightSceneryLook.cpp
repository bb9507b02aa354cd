// The forest seen from a broom stick: patches of low trees laid under the flight.
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "content/Looks.h"
#include "platform/render/MeshBuilder.h"

namespace content {

tl::MeshRef FlightForestMesh(int variant, float length) {
  tl::MeshBuilder b;
  const glm::vec4 trunk(0.45f, 0.3f, 0.18f, 1);
  const glm::vec4 greens[3] = {
      {0.2f, 0.5f, 0.3f, 1}, {0.28f, 0.6f, 0.28f, 1}, {0.35f, 0.66f, 0.3f, 1}};
  // A fixed scatter (a cheap hash, not the game's random source: the look never changes the
  // game), in rows across the strip so that the rows read as forest passing below.
  unsigned h = 2166136261u ^ static_cast<unsigned>(variant * 7919);
  auto next = [&h] {
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>(h & 0xffff) / 65535.0f;
  };
  for (float z = 0; z < length; z += 2.6f) {
    for (float x = -12; x <= 12; x += 2.4f) {
      const float px = x + (next() - 0.5f) * 1.4f, pz = z + (next() - 0.5f) * 1.4f;
      const float s = 0.8f + 0.6f * next();
      b.Cylinder(0.12f * s, 0.6f * s, 4, trunk, glm::translate(glm::mat4(1), {px, 0.3f * s, pz}));
      b.Cone(0.9f * s, 2.2f * s, 6, greens[static_cast<int>(next() * 2.99f)],
             glm::translate(glm::mat4(1), {px, 0.5f * s, pz}));
    }
  }
  return b.BuildShared();
}

}  // namespace content
