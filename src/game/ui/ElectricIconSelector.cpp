#include "game/ui/ElectricIconSelector.h"

#include "game/core/GameManager.h"
#include "platform/core/SceneObject.h"

namespace game {

namespace {
bool InGrassLand() { return GameManager::Instance && GameManager::Instance->IsinGrassLand; }
}  // namespace

void ElectricIconSelector::OnFirstFrame() {
  _icon = Object().Get<tl::UiImage>();
  OnFrame();
}

void ElectricIconSelector::OnFrame() {
  if (_icon) _icon->SetSprite(InGrassLand() ? GrassMachine : ChainSaw);
}

}  // namespace game
