#pragma once
#include "platform/core/Component.h"

namespace content {

// Puts a bonus tree's icon over the top of its tree, whatever the tree's kind and size, so the
// camera looking down on the rows sees it rather than the canopy.
class AboveCanopy : public tl::Cloneable<AboveCanopy> {
 public:
  float clearance = 0.25f;  // between the canopy's top and the icon's lower edge

  void OnEnable() override;
  const char* TypeName() const override { return "AboveCanopy"; }
};

}  // namespace content
