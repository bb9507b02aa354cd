#pragma once
#include "platform/core/Component.h"

namespace content {

// Gives each copy of a tree template its own turn and size, from its position (no random
// draws, so the game's random sequence is untouched), so a forest does not look stamped.
class TreeVariation : public tl::Cloneable<TreeVariation> {
 public:
  void OnCreate() override;
  const char* TypeName() const override { return "TreeVariation"; }
};

}  // namespace content
