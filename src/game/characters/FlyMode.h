#pragma once

namespace game {

// True while the player flies on the broom stick: spawning, saving the position and the
// interstitial all wait for the landing.
bool FlyModeOn();

}  // namespace game
