#include "content/ContentBehaviours.h"

#include "platform/core/SceneObject.h"
#include "platform/tween/Tween.h"
#include "platform/ui/UiGroup.h"
#include "platform/ui/UiText.h"

namespace content {

void FadeOutAfter::OnEnable() {
  auto* group = Object().Get<tl::UiGroup>();
  if (!group) return;
  group->SetAlpha(1);
  tl::ObjectRef self(&Object());
  tl::Tween::Fade(*group, 0, fade).SetDelay(hold).OnComplete([self] {
    if (tl::SceneObject* o = self.Get()) o->SetActive(false);
  });
}

void CountDownLabel::OnFrame() {
  elapsed_ += GetTime().delta;
  auto* text = Object().Get<tl::UiText>();
  if (!text) return;
  static const char* kSteps[] = {"3", "2", "1", "GO!"};
  int i = static_cast<int>(elapsed_ / 1.0f);
  if (i > 3) i = 3;
  text->SetText(kSteps[i]);
}

}  // namespace content

#include "game/core/GameManager.h"
#include "platform/input/OnScreenStick.h"
#include "platform/ui/UiRect.h"

namespace content {

void UpgradeButtonLabel::OnFrame() {
  auto* text = Object().Get<tl::UiText>();
  const bool grass = game::GameManager::Instance && game::GameManager::Instance->IsinGrassLand;
  if (text) text->SetText(grass ? "SCYTHE" : "AXE");
}

void StickKnob::OnLateFrame() {
  tl::SceneObject* parent = Object().Parent();
  auto* stick = parent ? parent->Get<tl::OnScreenStick>() : nullptr;
  auto* rect = Object().Get<tl::UiRect>();
  if (stick && rect) rect->SetAnchoredPosition(stick->KnobOffset());
}

}  // namespace content

#include <cmath>

#include "platform/ads/SimulatedAdService.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"

namespace content {

void AdOverlay::OnLateFrame() {
  auto* service = GetScene().System<tl::SimulatedAdService>();
  const bool showing = service && service->IsShowing();
  if (tl::SceneObject* s = screen.Get()) s->SetActive(showing);
  if (!showing) return;
  const bool video = service->ShowingKind() == tl::AdKind::Rewarded;
  if (title) title->SetText(video ? "Rewarded video" : "Advertisement");
  if (countdown) countdown->SetText(std::to_string(static_cast<int>(std::ceil(service->RemainingSeconds()))));
  if (auto* input = GetScene().System<tl::Input>(); input && input->GetButtonDown("AdClose"))
    service->RequestClose();
}

}  // namespace content
