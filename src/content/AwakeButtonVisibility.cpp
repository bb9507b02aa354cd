/*
 * Copies the game manager's dizzy flag to the button every frame; with no manager the button is
 * hidden.
 */
#include "content/AwakeButtonVisibility.h"

#include "game/core/GameManager.h"
#include "platform/core/SceneObject.h"

namespace content {

void AwakeButtonVisibility::OnFrame() {
  const bool dizzy = game::GameManager::Instance && game::GameManager::Instance->IsPlayerDizzy;
  if (tl::SceneObject* b = button.Get()) b->SetActive(dizzy);
}

}  // namespace content
