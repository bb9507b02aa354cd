/*
 * Destroys the tree directly, so the felling in Tree, with its stock and bonus, does not run.
 */
#include "game/characters/Dorthy.h"

#include "game/core/SceneTags.h"
#include "platform/core/Scene.h"

namespace game {

void Dorthy::OnCollisionBegin(const tl::Contact& c) {
  if (c.other && c.CompareTag(tags::kTree)) GetScene().Destroy(c.other);
}

}  // namespace game
