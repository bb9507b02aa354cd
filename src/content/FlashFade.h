#pragma once
#include "platform/core/Component.h"

namespace content {

// Makes the flash a blink: each time it is shown it starts white and fades out, so it can stay
// "shown" through a whole flight without hiding the game.
class FlashFade : public tl::Cloneable<FlashFade> {
 public:
  float seconds = 0.35f;
  void OnEnable() override;
  const char* TypeName() const override { return "FlashFade"; }
};

}  // namespace content
