/*
 * Places active children in child order from y 0 downwards; only those with a UiRect take a slot,
 * so at spacing 40 the third sits at -80.
 */
#include "content/StackShownChildren.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/UiRect.h"

namespace content {

void StackShownChildren::OnLateFrame() {
  float y = 0;
  for (int i = 0; i < Object().ChildCount(); ++i) {
    tl::SceneObject* c = Object().Child(i);
    if (!c->ActiveSelf()) continue;
    if (auto* rect = c->Get<tl::UiRect>()) {
      if (rect->AnchoredPosition().y != y)
        rect->SetAnchoredPosition({rect->AnchoredPosition().x, y});
      y -= spacing;
    }
  }
}

}  // namespace content
