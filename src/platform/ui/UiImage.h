#pragma once
#include <utility>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/ui/Sprite.h"

namespace tl {

// A sprite drawn over the object's UiRect, tinted by `color` and the group alpha.
class UiImage : public Cloneable<UiImage> {
 public:
  glm::vec4 color{1};

  SpriteRef Sprite() const { return sprite_; }
  void SetSprite(SpriteRef sprite) { sprite_ = std::move(sprite); }
  const char* TypeName() const override { return "UiImage"; }

 private:
  SpriteRef sprite_;  // sprites are immutable and shared, so copies may share them
};

}  // namespace tl
