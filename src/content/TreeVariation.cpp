#include "content/TreeVariation.h"

#include <cmath>
#include <cstdint>

#include "platform/core/SceneObject.h"

namespace content {

namespace {

// The tenth-unit cell of a coordinate as an int. A tree far out (a stored spawn front of 1e15)
// or at a position that is not a number still gets a cell: converting such a float to int
// directly is undefined.
int Cell(float v) {
  const float c = std::floor(v * 10);
  if (!std::isfinite(c)) return 0;
  if (c >= 2147483520.0f) return 2147483520;
  if (c <= -2147483520.0f) return -2147483520;
  return static_cast<int>(c);
}

}  // namespace

void TreeVariation::OnCreate() {
  const glm::vec3 p = Object().Position();
  uint32_t h =
      static_cast<uint32_t>(Cell(p.x)) * 73856093u ^ static_cast<uint32_t>(Cell(p.z)) * 19349663u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  const float yaw = static_cast<float>(h % 360);
  const float size = 0.88f + static_cast<float>((h >> 9) % 100) / 400.0f;
  // Only the intact model is there yet: the broken one, made at the tree's first hit, takes
  // this one's turn and size then.
  if (tl::SceneObject* model = Object().FindChild("Model")) {
    model->SetLocalEulerAngles({0, yaw, 0});
    model->SetLocalScale(glm::vec3(size));
  }
}

}  // namespace content
