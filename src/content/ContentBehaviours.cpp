/*
 * Drives small HUD and scene details from component callbacks. Labels, visibility and layout are
 * recomputed each frame from the game, ad and screen state, while a tree's look is set once at
 * creation and the splash fade starts on each enabling. The behaviours do not call one another,
 * and components are looked up at the time of use, with a missing one skipped.
 */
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
  // The tween finishes after this call has returned, so its callback looks the object up again
  // through a reference instead of keeping a bare pointer.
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
  // One step a second: 2.4 s gives index 2, the "1". From 3 s on the index is held at 3, so "GO!"
  // stays.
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
  // The service is not null from here on, since showing requires it.
  const bool video = service->ShowingKind() == tl::AdKind::Rewarded;
  if (title) title->SetText(video ? "Rewarded video" : "Advertisement");
  // Rounded up, so 4.2 s left reads 5 and 0 appears only once the time has run out.
  if (countdown) countdown->SetText(std::to_string(static_cast<int>(std::ceil(service->RemainingSeconds()))));
  if (auto* input = GetScene().System<tl::Input>(); input && input->GetButtonDown("AdClose"))
    service->RequestClose();
}

}  // namespace content

namespace content {

void TreeVariation::OnCreate() {
  const glm::vec3 p = Object().Position();
  // The position is hashed in tenths of a unit, so the same spot gives the same tree on every run.
  // The cast goes through int because converting a negative float straight to unsigned is
  // undefined.
  uint32_t h = static_cast<uint32_t>(static_cast<int>(std::floor(p.x * 10))) * 73856093u ^
               static_cast<uint32_t>(static_cast<int>(std::floor(p.z * 10))) * 19349663u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  const float yaw = static_cast<float>(h % 360);
  // Sizes run from 0.88 to 1.1275 in steps of 0.0025.
  const float size = 0.88f + static_cast<float>((h >> 9) % 100) / 400.0f;
  for (int i = 0; i < Object().ChildCount(); ++i) {
    tl::SceneObject* c = Object().Child(i);
    // Both models get the same turn and scale, so they stay aligned when one replaces the other.
    if (c->Name() != "Model" && c->Name() != "Broken") continue;
    c->SetLocalEulerAngles({0, yaw, 0});
    c->SetLocalScale(glm::vec3(size));
  }
}

}  // namespace content

namespace content {

void AwakeButtonVisibility::OnFrame() {
  const bool dizzy = game::GameManager::Instance && game::GameManager::Instance->IsPlayerDizzy;
  if (tl::SceneObject* b = button.Get()) b->SetActive(dizzy);
}

}  // namespace content

namespace content {

void StackShownChildren::OnLateFrame() {
  // The offset moves down only for active children with a rect: of three children with the middle
  // one hidden and a spacing of 40, the others sit at 0 and -40.
  float y = 0;
  for (int i = 0; i < Object().ChildCount(); ++i) {
    tl::SceneObject* c = Object().Child(i);
    if (!c->ActiveSelf()) continue;
    if (auto* rect = c->Get<tl::UiRect>()) {
      if (rect->AnchoredPosition().y != y) rect->SetAnchoredPosition({rect->AnchoredPosition().x, y});
      y -= spacing;
    }
  }
}

}  // namespace content

namespace content {

void HudScaler::Fit() {
  auto* rect = Object().Get<tl::UiRect>();
  if (!rect || reference.x <= 0 || reference.y <= 0) return;
  const glm::vec2 parent = rect->ParentSize();
  if (parent.x <= 0 || parent.y <= 0) return;
  // The smaller ratio keeps the whole layout visible. A 1080×1440 parent gives ratios 2 and 1.5,
  // so s is 1.5 and delta is (-360, -480): a 720×960 rect that scales back to 1080×1440.
  const float s = std::min(parent.x / reference.x, parent.y / reference.y);
  if (!(s > 0)) return;
  // Stretched over the parent, then sized so that, scaled by s, it covers the parent again.
  const glm::vec2 delta = parent / s - parent;
  if (rect->sizeDelta != delta) rect->sizeDelta = delta;
  if (Object().LocalScale().x != s) Object().SetLocalScale({s, s, 1});
}

}  // namespace content
