#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/ui/Sprite.h"

namespace tl {

// A named HUD button. Only data: the input module hit-tests it through the UiRect on the
// same object and reports presses by `name`.
class UiButton : public Cloneable<UiButton> {
 public:
  std::string name;
  bool interactable = true;
  SpriteRef normalSprite;  // optional looks for the input module to swap in
  SpriteRef pressedSprite;
  bool pressed = false;  // held down right now; written by the input module

  // Accepts presses: interactable, enabled and shown.
  bool Interactable() const { return interactable && IsActiveAndEnabled(); }
  const char* TypeName() const override { return "UiButton"; }
};

}  // namespace tl
