/*
 * Flips a flag on the key press and works out the readout's state from that flag and the
 * advertisement screen every frame, so the choice survives an advertisement.
 */
#include "content/FrameTimeSwitch.h"

#include "game/ui/FPSDisplay.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"

namespace content {

void FrameTimeSwitch::OnFrame() {
  if (const tl::Input* input = GetScene().System<tl::Input>();
      input && input->GetButtonDown(kButton))
    on = !on;
  Apply();
}

void FrameTimeSwitch::Apply() {
  const tl::SceneObject* ad = adScreen.Get();
  if (auto* display = Object().Get<game::FPSDisplay>())
    display->SetEnabled(on && !(ad && ad->ActiveInHierarchy()));
}

}  // namespace content
