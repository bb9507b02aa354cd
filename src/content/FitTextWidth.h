#pragma once
#include "platform/core/Component.h"

namespace content {

// Shrinks a label's font, down to `smallest`, so that a text longer than its box still fits
// on one line (bonus descriptions vary in length; the box is kept clear of the clocks).
class FitTextWidth : public tl::Cloneable<FitTextWidth> {
 public:
  float largest = 30;
  float smallest = 16;

  void OnLateFrame() override;
  const char* TypeName() const override { return "FitTextWidth"; }
};

}  // namespace content
