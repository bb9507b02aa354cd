/*
 * Reads the flight flag through the player's action script; false while either is absent.
 */
#include "game/characters/FlyMode.h"

#include "game/chopping/CharacterAction.h"
#include "game/chopping/PlayerAnimaterScript.h"

namespace game {

bool FlyModeOn() {
  PlayerAnimaterScript* p = PlayerAnimaterScript::Instance;
  return p && p->_ActionScript && p->_ActionScript->IsFlyMoodOn;
}

}  // namespace game
