/*
 * Copies the player's fly mode onto the HUD each frame, taking a missing player as not flying.
 */
#include "content/FlightHud.h"

#include "game/chopping/CharacterAction.h"
#include "game/chopping/PlayerAnimaterScript.h"
#include "platform/core/SceneObject.h"

namespace content {

void FlightHud::OnFrame() {
  const game::PlayerAnimaterScript* p = game::PlayerAnimaterScript::Instance;
  const game::CharacterAction* a = p ? p->_ActionScript.Get() : nullptr;
  const bool flying = a && a->IsFlyMoodOn;
  if (tl::SceneObject* s = stick.Get()) s->SetActive(!flying);
  // Switched only when the mode changes, so a hint that has faded itself out is not raised again
  // in mid-flight.
  if (tl::SceneObject* hint = swipeHint.Get(); hint && flying != flying_) hint->SetActive(flying);
  flying_ = flying;
}

}  // namespace content
