#include "game/characters/Dorthy.h"

#include "platform/core/Scene.h"

namespace game {

void Dorthy::OnCollisionBegin(const tl::Contact& c) {
  if (c.other && c.CompareTag("Tree")) GetScene().Destroy(c.other);
}

}  // namespace game
