#pragma once
#include "platform/core/Component.h"
#include "platform/ui/Sprite.h"

namespace tl {

// Shows a button as pressed or idle: sets the sprite of the UiImage on its object to
// `pressedSprite` while the OnScreenButton there is held, to `idleSprite` otherwise. An unset
// sprite leaves the image as it is.
class ButtonSpriteAnimator : public Cloneable<ButtonSpriteAnimator> {
 public:
  SpriteRef idleSprite;
  SpriteRef pressedSprite;

  // For toggles that change their look: the new idle sprite shows at once unless held.
  void SetIdleSprite(SpriteRef sprite);

  void OnEnable() override;
  void OnFrame() override;
  const char* TypeName() const override { return "ButtonSpriteAnimator"; }

 private:
  bool Held() const;
  void Show(bool pressed);

  int shown_ = -1;  // -1 nothing applied yet, 0 idle, 1 pressed
};

}  // namespace tl
