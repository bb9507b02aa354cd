#pragma once

namespace game {

class CharacterAction;

// The player's action script; none before the player is made or once it is gone.
CharacterAction* PlayerAction();

// True while the player flies on the broom stick: spawning, saving the position and the
// interstitial all wait for the landing.
bool FlyModeOn();

}  // namespace game
