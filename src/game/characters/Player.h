#pragma once
#include "platform/core/Component.h"

namespace game {

// The player's trigger handler: coins, the companion, the two cave entrances.
class Player : public tl::Cloneable<Player> {
 public:
  void OnTriggerBegin(const tl::Contact& c) override;
  const char* TypeName() const override { return "Player"; }
};

// A spinning coin of the flight's trail; removes its parent once far behind the player.
class Coin : public tl::Cloneable<Coin> {
 public:
  void OnFrame() override;
  const char* TypeName() const override { return "Coin"; }
};

}  // namespace game
