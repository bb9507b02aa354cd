#pragma once
#include <utility>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/ui/Sprite.h"

namespace tl {

// A sprite in the 3D world, centred on its object: a billboard facing the camera, or flat in
// the object's local XY plane.
class SpriteRenderer : public Cloneable<SpriteRenderer> {
 public:
  SpriteRef sprite;
  glm::vec4 color{1};
  glm::vec2 size{1, 1};  // world units, before the object's scale
  bool billboard = true;

  SpriteRef Sprite() const { return sprite; }
  void SetSprite(SpriteRef s) { sprite = std::move(s); }
  const char* TypeName() const override { return "SpriteRenderer"; }
};

}  // namespace tl
