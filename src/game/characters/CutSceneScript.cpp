/*
 * Waits until the player is more than 16 units past this object in z, then ends the scene through
 * two delayed calls that come back by name through CallMethod.
 */
#include "game/characters/CutSceneScript.h"

#include "game/chopping/PlayerAnimaterScript.h"
#include "game/core/CallNames.h"
#include "game/core/GameManager.h"
#include "platform/core/Scene.h"

namespace game {

void CutSceneScript::OnFrame() {
  if (isDone || !PlayerAnimaterScript::Instance) return;
  if (PlayerAnimaterScript::Instance->Object().Position().z > Object().Position().z + 16) {
    // Frames keep coming until Dis2 removes the object, so without this flag each would queue both
    // calls again.
    isDone = true;
    if (CountDown) CountDown->SetActive(true);
    Invoke(calls::kDis, 4);
    Invoke(calls::kDis2, 4.5f);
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
  return tl::CallFrom(this, name,
                      {{calls::kDis, &CutSceneScript::Dis}, {calls::kDis2, &CutSceneScript::Dis2}});
}

}  // namespace game
