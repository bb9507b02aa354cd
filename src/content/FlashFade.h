#pragma once
#include "platform/core/Component.h"

namespace content {

// Makes the flash a blink: each time it is shown it starts white and fades out, so it can stay
// "shown" through a whole flight without hiding the game. It stays opaque for `hold` first:
// the jumps it covers come half a second after it shows, and the ground follows the player a
// frame later; in game time, as the waits around the jumps are.
class FlashFade : public tl::Cloneable<FlashFade> {
 public:
  float hold = 0.6f;
  float seconds = 0.35f;
  void OnEnable() override;
  const char* TypeName() const override { return "FlashFade"; }
};

}  // namespace content
