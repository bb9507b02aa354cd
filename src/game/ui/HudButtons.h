#pragma once

namespace game {

class GameManager;

// The HUD's named buttons the game manager answers each frame: settings, sound, selling, the
// upgrade and its pop-up, and the rewarded videos (the no-ads notice when none can be shown).
class HudButtons {
 public:
  static void Read(GameManager& gm);
};

}  // namespace game
