#pragma once
#include "platform/core/Component.h"

namespace content {

// Follows the drag of the on-screen stick it sits under.
class StickKnob : public tl::Cloneable<StickKnob> {
 public:
  void OnLateFrame() override;
  const char* TypeName() const override { return "StickKnob"; }
};

}  // namespace content
