/*
 * Looks the player up anew on each call and keeps no pointer, so callers must check for null every
 * time.
 */
#include "game/characters/PlayerAction.h"

#include "game/chopping/CharacterAction.h"
#include "game/chopping/PlayerAnimaterScript.h"

namespace game {

CharacterAction* PlayerAction() {
  PlayerAnimaterScript* p = PlayerAnimaterScript::Instance;
  return p ? p->_ActionScript.Get() : nullptr;
}

bool FlyModeOn() {
  const CharacterAction* a = PlayerAction();
  return a && a->IsFlyMoodOn;
}

}  // namespace game
