/*
 * Sets the button's text every frame from the game manager's land flag, falling back to "AXE"
 * while there is no manager.
 */
#include "content/UpgradeButtonLabel.h"

#include "game/core/GameManager.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/UiText.h"

namespace content {

void UpgradeButtonLabel::OnFrame() {
  auto* text = Object().Get<tl::UiText>();
  const bool grass = game::GameManager::Instance && game::GameManager::Instance->IsinGrassLand;
  if (text) text->SetText(grass ? "SCYTHE" : "AXE");
}

}  // namespace content
