#pragma once
#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"

namespace tl {
class UiText;
}

namespace content {

// On the upgrade panel: the current tool's level and damage, and "MAX" in place of a price
// that can never be paid once the tool is at its top level.
class UpgradePanelInfo : public tl::Cloneable<UpgradePanelInfo> {
 public:
  static constexpr const char* kTopLevelText = "MAX";

  tl::Ref<tl::UiText> price;
  tl::ObjectRef priceCoin;
  tl::Ref<tl::UiText> info;

  // After the game manager has written the price for this frame.
  void OnLateFrame() override;
  const char* TypeName() const override { return "UpgradePanelInfo"; }
};

}  // namespace content
