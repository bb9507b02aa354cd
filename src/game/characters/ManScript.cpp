/*
 * OnFrame moves the follower, either pinned to the flying player or one step toward a walking one,
 * and OnLateFrame then turns it to where the player stands by that time. Both do nothing while
 * there is no player.
 */
#include "game/characters/ManScript.h"

#include "game/chopping/AnimNames.h"
#include "game/chopping/CharacterAction.h"
#include "game/chopping/PlayerAnimaterScript.h"
#include "game/core/StoreKeys.h"
#include "platform/core/SceneObject.h"

namespace game {

namespace {
tl::SceneObject* PlayerObject() {
  return PlayerAnimaterScript::Instance ? &PlayerAnimaterScript::Instance->Object() : nullptr;
}
bool FlyMode() {
  auto* p = PlayerAnimaterScript::Instance;
  return p && p->_ActionScript && p->_ActionScript->IsFlyMoodOn;
}
}  // namespace

void ManScript::OnFrame() {
  tl::SceneObject* player = PlayerObject();
  if (!player) return;
  tl::SceneObject& self = Object();
  const glm::vec3 target = player->Position();
  if (FlyMode()) {
    self.SetPosition(target - glm::vec3(0, 0.5f, 1));
    if (Anim) Anim->SetFloat(anim::kSpeed, 0);
    return;
  }
  const glm::vec3 pos = self.Position();
  const float d = glm::distance(pos, target);
  if (d > minDistance) {
    const float step = speed * GetTime().delta;
    // The last step lands on the target instead of past it. Otherwise d is greater than step, so
    // the division is never by zero.
    const glm::vec3 next = d <= step ? target : pos + (target - pos) / d * step;
    self.SetPosition(next);
    // Stored on walking steps only; the places passed in a flight are not saved.
    keys::DorthyCharecterX.Set(next.x);
    keys::DorthyCharecterZ.Set(next.z);
    if (Anim) Anim->SetFloat(anim::kSpeed, 1);
  } else if (Anim) {
    Anim->SetFloat(anim::kSpeed, 0);
  }
}

void ManScript::OnLateFrame() {
  tl::SceneObject* player = PlayerObject();
  if (!player) return;
  const glm::vec3 p = player->Position();
  // In a flight it hangs half a unit below the player, so it looks at a point of its own height
  // and turns without tilting up.
  if (FlyMode())
    Object().LookAt({p.x, Object().Position().y, p.z});
  else
    Object().LookAt(p);
}

}  // namespace game
