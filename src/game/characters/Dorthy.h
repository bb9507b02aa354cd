#pragma once
#include "platform/core/Component.h"

namespace game {

// The companion: clears any tree she bumps into.
class Dorthy : public tl::Cloneable<Dorthy> {
 public:
  void OnCollisionBegin(const tl::Contact& c) override;
  const char* TypeName() const override { return "Dorthy"; }
};

}  // namespace game
