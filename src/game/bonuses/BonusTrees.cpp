// Which trees become bonus trees and which bonus each carries.
#include "game/bonuses/BonusScript.h"
#include "game/chopping/CharacterAction.h"
#include "game/chopping/PlayerAnimaterScript.h"
#include "game/chopping/Tree.h"
#include "game/core/GameManager.h"
#include "game/core/StoreKeys.h"
#include "platform/core/Scene.h"

namespace game {

namespace {

// One draw of a power index by the current land and restriction.
int DrawPowerIndex(tl::Random& rng, bool onlyMushroom, bool specialLand) {
  // Range leaves out its upper bound, so this gives 1 to 7.
  if (onlyMushroom) return rng.Range(1, 8);
  const int r = rng.Range(0, 100);
  // r runs from 0 to 99, so 30 draws in 100 give 10 outright; the others pick evenly from 1 to 11,
  // which can be 10 as well.
  if (specialLand) return r > 69 ? 10 : rng.Range(1, 12);
  return r > 69 ? 11 : rng.Range(1, 10);
}

// Zero also stands for a missing player or action script, and GetPowerUp then leaves its index as
// drawn.
float CurrentCutSpeed() {
  auto* p = PlayerAnimaterScript::Instance;
  return p && p->_ActionScript ? p->_ActionScript->CutSpeed : 0.0f;
}

}  // namespace

void GameManager::SetTreePowerIndex(Tree* tree) {
  if (!tree) return;
  tl::Random& rng = GetScene().Rng();
  LastPowerUpSpawnedTime = 0;
  int p;
  if (IsOnlyMushroomAsBonus || tree->_TypeName == "Dorthy" || TypesSpawned == 4) {
    // Must be set before GetPowerUp, which reads the flag when it redraws and could otherwise
    // leave the 1 to 7 range.
    IsOnlyMushroomAsBonus = true;
    p = rng.Range(1, 8);
  } else {
    p = DrawPowerIndex(rng, false, IsInRainbowLand || IsinGrassLand);
  }
  tree->PowerIndex = GetPowerUp(p);
  const int power = tree->PowerIndex;
  // Powers 8 and 9 fall through: the tree keeps its own look and health.
  if ((power >= 1 && power <= 7) || power == 10 || power == 11) {
    tree->Health = 1;
    if (tree->SingleRenderer) tree->SingleRenderer->SetEnabled(false);
    if (SceneObject* look = BonusSprite.Get()) {
      SceneObject* copy = GetScene().Instantiate(*look, &tree->Object());
      if (auto* script = copy->Get<BonusScript>()) {
        // The sprite list has no gap for 8 and 9: power 7 gives 6, 10 gives 7 and 11 gives 8.
        // SetSprite reads this index, so it is set first.
        script->_bonusIndex = power <= 7 ? power - 1 : power - 3;
        script->SetSprite();
      }
    }
  }
  IsOnlyMushroomAsBonus = false;
  // 70 draws in 100 set a delay of 10 to 14; the rest set 3 to 5 and hold the next call to powers
  // 1 to 7.
  if (rng.Range(0, 100) <= 69) {
    BonusesTimeDelay = static_cast<float>(rng.Range(10, 15));
  } else {
    BonusesTimeDelay = static_cast<float>(rng.Range(3, 6));
    IsOnlyMushroomAsBonus = true;
  }
}

int GameManager::GetPowerUp(int index) {
  tl::Random& rng = GetScene().Rng();
  // Never the bonus that was felled last; the redraw keeps the current restriction.
  while (index == keys::LastSpawnBonus.Get())
    index = DrawPowerIndex(rng, IsOnlyMushroomAsBonus, IsInRainbowLand || IsinGrassLand);
  // Mapped after the redraw: with a cut speed, 9 becomes 7, and 11 becomes 8, which gets no bonus
  // sprite.
  if (CurrentCutSpeed() != 0) {
    if (index == 8 || index == 9) return 7;
    if (index == 11) return 8;
  }
  return index;
}

}  // namespace game
