#pragma once
#include "platform/core/Routine.h"

namespace game {

class GameManager;

// Which land the player is in, told by where they stand against the cave and the two gates,
// and the passage through the cave.
class Lands {
 public:
  // Sets and stores the land flags for the player's z; the first step into the magic forest
  // changes the music.
  static void Detect(GameManager& gm);
  // The flash, the jump through the cave, the flash off again.
  static tl::Routine PassCave(GameManager& gm);
};

}  // namespace game
