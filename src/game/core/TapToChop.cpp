/*
 * Turns the first touch of a frame into a click on the tree under it, found by a ray from the main
 * camera.
 */
#include "game/core/TapToChop.h"

#include "game/chopping/Tree.h"
#include "game/core/GameManager.h"
#include "platform/core/Camera.h"
#include "platform/core/Scene.h"
#include "platform/physics/PhysicsWorld.h"

namespace game {

void TapToChop::Step(GameManager& gm) {
  tl::Input* input = gm.GetScene().System<tl::Input>();
  if (!input || input->TouchCount() < 1) return;
  // Stored before the phase and helper checks, so the manager's touch stays current even while the
  // helper is off.
  gm.theTouch = input->GetTouch(0);
  if (gm.theTouch.phase != tl::TouchPhase::Began || !gm.IsManHelpEnabled) return;
  tl::Camera* cam = gm.GetScene().MainCamera();
  tl::PhysicsWorld* physics = gm.GetScene().System<tl::PhysicsWorld>();
  if (!cam || !physics) return;
  tl::RaycastHit hit;
  if (physics->RaycastFromCamera(*cam, input->PointerPosition(), 2048, hit) && hit.object)
    if (Tree* tree = hit.object->Get<Tree>()) tree->OnTreeClicked();
}

}  // namespace game
