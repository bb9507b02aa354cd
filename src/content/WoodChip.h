#pragma once
#include "platform/core/Component.h"
#include "platform/render/Mesh.h"

namespace content {

// On a tree's piece: while it sits in the tree it is a chunk of the canopy; once chopped off
// (taken out of the tree) it is drawn as a chip of wood.
class WoodChip : public tl::Cloneable<WoodChip> {
 public:
  tl::MeshRef chip;

  void OnLateFrame() override;
  const char* TypeName() const override { return "WoodChip"; }
};

}  // namespace content
