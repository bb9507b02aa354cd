#pragma once
#include "game/core/GameManager.h"

namespace game {

// Whether the HUD shows the grass land's tools: false while no game manager runs.
inline bool InGrassLand() { return GameManager::Instance && GameManager::Instance->IsinGrassLand; }

}  // namespace game
