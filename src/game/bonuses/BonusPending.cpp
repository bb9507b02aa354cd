// Bonus trees, clocks and effects. The choice of bonus trees and their timed effects come
// with the bonus work; until then no tree carries a bonus and a grant changes nothing.
#include "game/core/GameManager.h"

namespace game {

void GameManager::SetTreePowerIndex(Tree*) {}
int GameManager::GetPowerUp(int index) { return index; }

tl::Routine GameManager::SpeedBonusRutine(int, float) { return {}; }
tl::Routine GameManager::DisableElectric(tl::Ref<tl::UiText>, int) { return {}; }
tl::Routine GameManager::DisablePowerMultiplier(tl::Ref<tl::UiText>, int) { return {}; }
tl::Routine GameManager::DisableManHelp(tl::Ref<tl::UiText>, int) { return {}; }
tl::Routine GameManager::DisablePlayerDizzy(tl::Ref<tl::UiText>, int) { return {}; }
tl::Routine GameManager::DisableSpin(tl::Ref<tl::UiText>, int) { return {}; }
tl::Routine GameManager::DisableFly(tl::Ref<tl::UiText>, int) { return {}; }
tl::Routine GameManager::SpawnCoinsInAir() { return {}; }
void GameManager::ActivateYellowBonus() {}
void GameManager::ActivateGreenBonus() {}
void GameManager::ActivatePurpleBonus() {}
void GameManager::ActivateElectricBonus(int, int) {}
void GameManager::ActivatePowerMultiplierBonus(int, int) {}
void GameManager::ActivateManHelpBonus(int, int) {}
void GameManager::ActivateDizzyPlayerBonus(int) {}
void GameManager::StartSpin(int, int) {}
void GameManager::StartFly(int, int) {}

}  // namespace game
