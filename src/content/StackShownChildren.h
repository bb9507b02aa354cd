#pragma once
#include "platform/core/Component.h"

namespace content {

// Stacks the shown children of its object top-down, so the stock counters in use stay
// together whatever land the player is in.
class StackShownChildren : public tl::Cloneable<StackShownChildren> {
 public:
  float spacing = 40;
  void OnLateFrame() override;
  const char* TypeName() const override { return "StackShownChildren"; }
};

}  // namespace content
