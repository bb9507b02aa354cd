#pragma once
#include <string>

#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace tl {

// A HUD button that presses a named button of the Input. Sits on an object with a UiRect; a
// touch or click that begins inside the rect presses `buttonName` (when its binding is on).
// Where buttons overlap, only the one drawn on top takes the touch. A UiButton on the same
// object that is not interactable takes the touch but presses nothing; its `pressed` flag
// follows IsHeld.
class OnScreenButton : public Cloneable<OnScreenButton> {
 public:
  std::string buttonName;  // empty: the name of the UiButton on the same object

  const std::string& ButtonName() const;
  bool HitTest(glm::vec2 screenPixels) const;  // shown, enabled and under the point
  bool AcceptsPress() const;                   // has a name and its UiButton is interactable
  bool IsHeld() const;                         // the touch that pressed it is still down
  void ShowHeld(bool held);                    // mirrors the hold into the UiButton

  void OnEnable() override;
  void OnDisable() override;
  const char* TypeName() const override { return "OnScreenButton"; }
};

}  // namespace tl
