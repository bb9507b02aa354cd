/*
 * Places the camera afresh each late frame from the target's position plus offset; a flight
 * changes only how x and the tilt are found. Without a target the camera stays where it is.
 */
#include "game/characters/CameraController.h"

#include <algorithm>

#include "game/chopping/CharacterAction.h"
#include "game/chopping/PlayerAnimaterScript.h"
#include "platform/core/SceneObject.h"

namespace game {

CameraController* CameraController::Instance = nullptr;

void CameraController::OnCreate() { Instance = this; }
void CameraController::OnTeardown() {
  // Cleared only by the instance it points at, so a newer controller stays registered when an
  // older one goes.
  if (Instance == this) Instance = nullptr;
}

void CameraController::OnLateFrame() {
  tl::SceneObject* t = target.Get();
  if (!t) return;
  const glm::vec3 desired = t->Position() + offset;
  PlayerAnimaterScript* p = PlayerAnimaterScript::Instance;
  const bool fly = p && p->_ActionScript && p->_ActionScript->IsFlyMoodOn;
  tl::SceneObject& cam = Object();
  float x, tilt;
  if (fly) {
    // At 60 frames per second this closes a sixth of the gap to x = 0 each frame; the cap of 1
    // keeps a frame longer than 0.1 seconds from overshooting.
    const float factor = std::min(1.0f, 10.0f * GetTime().delta);
    const float cx = cam.Position().x;
    x = cx + (0 - cx) * factor;
    tilt = 50;
  } else {
    x = std::max(minX, std::min(desired.x, maxX));  // a band set the wrong way round is not UB
    tilt = 65;
  }
  const float z = std::max(desired.z, minZ);
  cam.SetLocalEulerAngles({tilt, 0, 0});
  cam.SetPosition({x, desired.y, z});
}

}  // namespace game
