#pragma once
#include "platform/core/Component.h"

namespace game {

// The player's trigger handler: coins, the companion, the two cave entrances.
class Player : public tl::Cloneable<Player> {
 public:
  void OnTriggerBegin(const tl::Contact& c) override;
  const char* TypeName() const override { return "Player"; }
};

}  // namespace game
