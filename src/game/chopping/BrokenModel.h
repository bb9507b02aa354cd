#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"

namespace game {

// On a tree's broken-up model: its pieces in the order in which they come off. A copy of the
// model carries its own pieces here, so the tree that makes one takes the list from it.
class BrokenModel : public tl::Cloneable<BrokenModel> {
 public:
  std::vector<tl::ObjectRef> Pieces;

  const char* TypeName() const override { return "BrokenModel"; }
};

}  // namespace game
