#pragma once
#include "platform/core/Component.h"

namespace content {

// Names the current land's tool on the upgrade button ("AXE" or "SCYTHE").
class UpgradeButtonLabel : public tl::Cloneable<UpgradeButtonLabel> {
 public:
  void OnFrame() override;
  const char* TypeName() const override { return "UpgradeButtonLabel"; }
};

}  // namespace content
