#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/SpriteRenderer.h"

namespace game {

// The look of a bonus tree: a sprite chosen by the bonus it carries.
class BonusScript : public tl::Cloneable<BonusScript> {
 public:
  tl::Ref<tl::SpriteRenderer> _renderer;
  std::vector<tl::SpriteRef> BonusSprites;  // by sprite index, 0 to 8
  int _bonusIndex = 0;

  void SetSprite();
  const char* TypeName() const override { return "BonusScript"; }
};

}  // namespace game
