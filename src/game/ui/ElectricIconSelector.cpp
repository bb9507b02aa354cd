/*
 * Finds its image on the first frame, then picks the sprite anew each frame to follow the land.
 */
#include "game/ui/ElectricIconSelector.h"

#include "game/ui/InGrassLand.h"
#include "platform/core/SceneObject.h"

namespace game {

void ElectricIconSelector::OnFirstFrame() {
  _icon = Object().Get<tl::UiImage>();
  OnFrame();
}

void ElectricIconSelector::OnFrame() {
  if (_icon) _icon->SetSprite(InGrassLand() ? GrassMachine : ChainSaw);
}

}  // namespace game
