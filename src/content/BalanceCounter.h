#pragma once
#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"

namespace content {

// The balance the player sees: it counts up as the coin icons of a sale arrive at the purse,
// and follows every other change at once. The game's own balance label keeps the exact
// balance at all times (the state dump reads it); it stays in place, drawn transparent.
class BalanceCounter : public tl::Cloneable<BalanceCounter> {
 public:
  tl::ObjectRef coinIcon;  // the flying icon's model; its copies are the coins in the air

  void OnLateFrame() override;
  const char* TypeName() const override { return "BalanceCounter"; }

 private:
  bool started_ = false;
  long long shown_ = 0, from_ = 0;
  int most_ = 0;  // the most coins in the air since the count began
  int CoinsInFlight() const;
};

}  // namespace content
