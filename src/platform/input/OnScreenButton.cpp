/*
 * Links a HUD control to the scene's Input: it registers while enabled, answers hit and press
 * questions from its UiRect and UiButton, and asks the Input whether it is held. Without an Input
 * it is never held.
 */
#include "platform/input/OnScreenButton.h"

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiRect.h"

namespace tl {

// Returns a reference into this component or its UiButton, so it must not outlive either.
const std::string& OnScreenButton::ButtonName() const {
  if (buttonName.empty())
    if (const UiButton* b = Object().Get<UiButton>()) return b->name;
  return buttonName;
}

bool OnScreenButton::HitTest(glm::vec2 screenPixels) const {
  if (!IsActiveAndEnabled()) return false;
  UiRect* rect = Object().Get<UiRect>();
  return rect && rect->Contains(screenPixels);
}

bool OnScreenButton::AcceptsPress() const {
  if (ButtonName().empty()) return false;
  const UiButton* b = Object().Get<UiButton>();
  return !b || b->Interactable();
}

void OnScreenButton::ShowHeld(bool held) {
  if (UiButton* b = Object().Get<UiButton>()) b->pressed = held;
}

bool OnScreenButton::IsHeld() const {
  const Input* input = GetScene().System<Input>();
  return input && input->IsHeld(this);
}

void OnScreenButton::OnEnable() {
  if (Input* input = GetScene().System<Input>()) input->Register(this);
}

void OnScreenButton::OnDisable() {
  // Clears the UiButton's flag even when the scene has no Input.
  ShowHeld(false);
  if (Input* input = GetScene().System<Input>()) input->Unregister(this);
}

}  // namespace tl
