#pragma once
#include "platform/core/Component.h"

namespace content {

// Offers the wake-up video only while the player is dizzy.
class AwakeButtonVisibility : public tl::Cloneable<AwakeButtonVisibility> {
 public:
  tl::ObjectRef button;
  void OnFrame() override;
  const char* TypeName() const override { return "AwakeButtonVisibility"; }
};

}  // namespace content
