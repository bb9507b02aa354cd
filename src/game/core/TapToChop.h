#pragma once

namespace game {

class GameManager;

// While the helper is on, a tap on a tree chops it: the touch is kept on the manager and a
// tap that begins over a tree clicks it.
class TapToChop {
 public:
  static void Step(GameManager& gm);
};

}  // namespace game
