/*
 * Lays out a HUD tree in one pass over a flat, parent-first list of its rects. Layout fits the
 * canvas's own rect, rebuilds the list if the tree changed, then syncs the rects whose inputs
 * differ from those last seen.
 */
#include "platform/ui/UiCanvas.h"

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/UiRect.h"

namespace tl {

// The anchored position is set last because it is measured from the anchors and pivot written
// above it.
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
  const SceneObject* root = &Object();
  while (root->Parent()) root = root->Parent();
  // The root is compared as well as the stamp, since stamps of two different trees could be equal.
  if (root != flat_.root || root->TreeStamp() != flat_.stamp) {
    flat_.entries.clear();
    Collect(Object(), kOutside);
    flat_.root = root;
    flat_.stamp = root->TreeStamp();
  }
  // Top-down, so each rect sees its parent already in place, and each parent's size is worked
  // out once for all its children.
  const glm::vec2 screen(Object().GetScene().ScreenSize());
  for (Entry& e : flat_.entries) {
    if (e.parent == kOutside) {
      e.rect->SyncSelf();
      e.size = e.rect->Size();
      continue;
    }
    const Entry* parent = e.parent >= 0 ? &flat_.entries[static_cast<size_t>(e.parent)] : nullptr;
    const glm::vec2 parentSize = parent ? parent->size : screen;
    const UiRect& r = *e.rect;
    Inputs now{r.anchorMin,
               r.anchorMax,
               r.pivot,
               parentSize,
               parent ? parent->rect->pivot : glm::vec2(0),
               r.Object().WorldStamp()};
    if (now != e.seen) {
      r.SyncSelf(parent ? parent->rect : nullptr, parentSize);
      now.worldStamp = r.Object().WorldStamp();  // its own move, if it made one
      e.seen = now;
    }
    e.size = parentSize * (r.anchorMax - r.anchorMin) + r.sizeDelta;
  }
}

// Each rect is added before its descendants, so a parent's index is lower than its children's and
// its size is ready when Layout reaches them. An object without a rect hands kScreenParent down,
// matching UiRect::ParentRect, which looks only at the direct parent.
void UiCanvas::Collect(const SceneObject& object, int parentEntry) {
  int below = kScreenParent;
  if (const UiRect* r = object.Get<UiRect>()) {
    below = static_cast<int>(flat_.entries.size());
    flat_.entries.push_back({r, parentEntry});
  }
  for (int i = 0; i < object.ChildCount(); ++i) Collect(*object.Child(i), below);
}

void UiCanvas::LayoutAll(Scene& scene) {
  for (UiCanvas* c : scene.FindAll<UiCanvas>()) c->Layout();
}

}  // namespace tl
