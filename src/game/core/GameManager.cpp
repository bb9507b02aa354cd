/*
 * Hands the engine's calls on to the start-up state held here and to Lands, passing the manager
 * itself; the static Instance points at the manager created last.
 */
#include "game/core/GameManager.h"

#include "game/core/CallNames.h"
#include "game/core/Lands.h"

namespace game {

GameManager* GameManager::Instance = nullptr;

void GameManager::OnCreate() { Instance = this; }

void GameManager::OnTeardown() {
  // A newer manager may hold the slot by now, so just the current holder clears it.
  if (Instance == this) Instance = nullptr;
}

void GameManager::OnEnable() { StartUp::WipeOnFirstRun(); }

void GameManager::OnFirstFrame() { startUp_.FirstFrame(*this); }

void GameManager::StartLater() { startUp_.AfterCutScene(*this); }

void GameManager::CaveEntered() { StartRoutine(CaveEnteredRutine()); }

tl::Routine GameManager::CaveEnteredRutine() { return Lands::PassCave(*this); }

bool GameManager::CallMethod(std::string_view name) {
  return tl::CallFrom(this, name, {{calls::kUpdateTreeCounts, &GameManager::UpdateTreeCounts}});
}

}  // namespace game
