#pragma once
#include <string>

#include "platform/core/Component.h"

namespace content {

// Greys out a HUD button while its press binding is switched off (the upgrade the balance
// does not cover), so the player sees at once that it cannot be bought yet.
class BindingLook : public tl::Cloneable<BindingLook> {
 public:
  std::string buttonName;
  void OnLateFrame() override;
  const char* TypeName() const override { return "BindingLook"; }
};

}  // namespace content
