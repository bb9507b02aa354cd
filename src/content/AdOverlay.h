#pragma once
#include "platform/core/Component.h"

namespace tl {
class UiText;
}

namespace content {

// Shows the full-screen advertisement while the ad service plays one: its kind, the seconds
// left and a close button ("AdClose"); the screen itself swallows touches meanwhile.
class AdOverlay : public tl::Cloneable<AdOverlay> {
 public:
  tl::ObjectRef screen;
  tl::Ref<tl::UiText> title;
  tl::Ref<tl::UiText> countdown;
  void OnLateFrame() override;
  const char* TypeName() const override { return "AdOverlay"; }
};

}  // namespace content
