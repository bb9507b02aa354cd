#include "platform/input/ButtonSpriteAnimator.h"

#include "platform/core/SceneObject.h"
#include "platform/input/OnScreenButton.h"
#include "platform/ui/UiImage.h"

namespace tl {

void ButtonSpriteAnimator::SetIdleSprite(SpriteRef sprite) {
  idleSprite = std::move(sprite);
  if (Object().ActiveInHierarchy() && !Held()) {
    shown_ = -1;
    Show(false);
  }
}

void ButtonSpriteAnimator::OnEnable() {
  shown_ = -1;
  Show(Held());
}

void ButtonSpriteAnimator::OnFrame() {
  const bool pressed = Held();
  if (shown_ != (pressed ? 1 : 0)) Show(pressed);
}

bool ButtonSpriteAnimator::Held() const {
  const OnScreenButton* button = Object().Get<OnScreenButton>();
  return button && button->IsHeld();
}

void ButtonSpriteAnimator::Show(bool pressed) {
  // Only on a change of state, so a sprite set on the image by other code stays until then.
  shown_ = pressed ? 1 : 0;
  const SpriteRef& sprite = pressed ? pressedSprite : idleSprite;
  if (!sprite) return;
  if (UiImage* image = Object().Get<UiImage>()) image->SetSprite(sprite);
}

}  // namespace tl
