#pragma once
#include "platform/core/Component.h"

namespace content {

// Fades its object's group out after a while each time it is shown, then hides it
// (the logo splash).
class FadeOutAfter : public tl::Cloneable<FadeOutAfter> {
 public:
  float hold = 1.5f;
  float fade = 0.6f;
  void OnEnable() override;
  const char* TypeName() const override { return "FadeOutAfter"; }
};

}  // namespace content
