#pragma once
#include "platform/core/Component.h"

namespace game {

// A spinning coin of the flight's trail; removes its parent once far behind the player.
class Coin : public tl::Cloneable<Coin> {
 public:
  void OnFrame() override;
  const char* TypeName() const override { return "Coin"; }
};

}  // namespace game
