#include "platform/ui/UiCanvas.h"

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/UiRect.h"

namespace tl {

void UiCanvas::Fit() {
  UiRect* rect = Object().Get<UiRect>();
  if (!rect) rect = Object().Add<UiRect>();
  rect->anchorMin = glm::vec2(0);
  rect->anchorMax = glm::vec2(1);
  rect->pivot = glm::vec2(0);
  rect->sizeDelta = glm::vec2(0);
  rect->SetAnchoredPosition({0, 0});
}

void UiCanvas::Layout() {
  Fit();
  LayoutBelow(Object());
}

void UiCanvas::LayoutBelow(const SceneObject& object) {
  // Top-down, so each rect sees its parent already in place.
  if (const UiRect* r = object.Get<UiRect>()) r->SyncSelf();
  for (int i = 0; i < object.ChildCount(); ++i) LayoutBelow(*object.Child(i));
}

void UiCanvas::LayoutAll(Scene& scene) {
  for (UiCanvas* c : scene.FindAll<UiCanvas>()) c->Layout();
}

}  // namespace tl
