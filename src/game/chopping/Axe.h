#pragma once
#include "platform/core/Component.h"

namespace game {

// The damage of one tool hit; sits on the tool collider that trees read it from.
class Axe : public tl::Cloneable<Axe> {
 public:
  float AxeDamage = 100;
  float ScytheDamage = 100;
  const char* TypeName() const override { return "Axe"; }
};

}  // namespace game
