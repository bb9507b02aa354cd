// Pause and the two sound toggles, as the game manager's named buttons reach them.
#include "game/core/GameManager.h"
#include "game/ui/SoundManager.h"
#include "platform/core/Scene.h"

namespace game {

void GameManager::DoPause() {
  GetScene().SetTimeScale(0);
  if (PauseScreen) PauseScreen->SetActive(true);
}

void GameManager::UnPause() {
  GetScene().SetTimeScale(1);
  if (PauseScreen) PauseScreen->SetActive(false);
}

void GameManager::MusicToggleClicked() {
  if (SoundManager::Instance) SoundManager::Instance->MusicToggleClicked();
}

void GameManager::FXSoundToggleClicked() {
  if (SoundManager::Instance) SoundManager::Instance->FXToggleToggleClicked();
}

}  // namespace game
