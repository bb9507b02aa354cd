#include "game/characters/CutSceneScript.h"

#include "game/chopping/PlayerAnimaterScript.h"
#include "game/core/GameManager.h"
#include "platform/core/Scene.h"

namespace game {

void CutSceneScript::OnFrame() {
  if (isDone || !PlayerAnimaterScript::Instance) return;
  if (PlayerAnimaterScript::Instance->Object().Position().z > Object().Position().z + 16) {
    isDone = true;
    if (CountDown) CountDown->SetActive(true);
    Invoke("Dis", 4);
    Invoke("Dis2", 4.5f);
  }
}

void CutSceneScript::Dis() {
  if (GameManager::Instance) GameManager::Instance->StartLater();
}

void CutSceneScript::Dis2() {
  if (CountDown) CountDown->SetActive(false);
  GetScene().Destroy(&Object());
}

bool CutSceneScript::CallMethod(std::string_view name) {
  return tl::CallFrom(this, name, {{"Dis", &CutSceneScript::Dis}, {"Dis2", &CutSceneScript::Dis2}});
}

}  // namespace game
