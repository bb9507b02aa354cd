/*
 * Polls the ad service each late frame and mirrors its state; closing is only requested here, so
 * the screen hides on a later poll.
 */
#include "content/AdOverlay.h"

#include <cmath>
#include <string>

#include "game/ui/ButtonNames.h"
#include "platform/ads/SimulatedAdService.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/ui/UiText.h"

namespace content {

void AdOverlay::OnLateFrame() {
  auto* service = GetScene().System<tl::SimulatedAdService>();
  const bool showing = service && service->IsShowing();
  // Set before the early return, so the screen also goes when the ad ends.
  if (tl::SceneObject* s = screen.Get()) s->SetActive(showing);
  if (!showing) return;
  const bool video = service->ShowingKind() == tl::AdKind::Rewarded;
  if (title) title->SetText(video ? "Rewarded video" : "Advertisement");
  // Rounded up: 4.2 s left reads 5.
  if (countdown)
    countdown->SetText(std::to_string(static_cast<int>(std::ceil(service->RemainingSeconds()))));
  if (auto* input = GetScene().System<tl::Input>();
      input && input->GetButtonDown(game::buttons::kAdClose))
    service->RequestClose();
}

}  // namespace content
