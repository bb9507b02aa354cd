#include "content/TreeVariation.h"

#include <cmath>
#include <cstdint>

#include "platform/core/SceneObject.h"

namespace content {

void TreeVariation::OnCreate() {
  const glm::vec3 p = Object().Position();
  uint32_t h = static_cast<uint32_t>(static_cast<int>(std::floor(p.x * 10))) * 73856093u ^
               static_cast<uint32_t>(static_cast<int>(std::floor(p.z * 10))) * 19349663u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  const float yaw = static_cast<float>(h % 360);
  const float size = 0.88f + static_cast<float>((h >> 9) % 100) / 400.0f;
  for (int i = 0; i < Object().ChildCount(); ++i) {
    tl::SceneObject* c = Object().Child(i);
    if (c->Name() != "Model" && c->Name() != "Broken") continue;
    c->SetLocalEulerAngles({0, yaw, 0});
    c->SetLocalScale(glm::vec3(size));
  }
}

}  // namespace content
