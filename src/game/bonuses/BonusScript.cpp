/*
 * Shows the sprite picked by _bonusIndex; an unset renderer or an out-of-range index changes
 * nothing.
 */
#include "game/bonuses/BonusScript.h"

namespace game {

void BonusScript::SetSprite() {
  if (!_renderer || _bonusIndex < 0 || _bonusIndex >= static_cast<int>(BonusSprites.size())) return;
  _renderer->SetSprite(BonusSprites[static_cast<size_t>(_bonusIndex)]);
}

}  // namespace game
