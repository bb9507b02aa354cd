/*
 * Copies the parent stick's knob offset to this object's rect in each late frame, and does nothing
 * if either is absent.
 */
#include "content/StickKnob.h"

#include "platform/core/SceneObject.h"
#include "platform/input/OnScreenStick.h"
#include "platform/ui/UiRect.h"

namespace content {

void StickKnob::OnLateFrame() {
  tl::SceneObject* parent = Object().Parent();
  auto* stick = parent ? parent->Get<tl::OnScreenStick>() : nullptr;
  auto* rect = Object().Get<tl::UiRect>();
  if (stick && rect) rect->SetAnchoredPosition(stick->KnobOffset());
}

}  // namespace content
