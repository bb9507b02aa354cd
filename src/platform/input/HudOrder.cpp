#include "platform/input/HudOrder.h"

#include <algorithm>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/UiCanvas.h"

namespace tl {

namespace {

// Sibling indices from the root down to the object; the root's index is its place among the
// scene's roots.
std::vector<int> DrawPath(const SceneObject& o) {
  std::vector<int> path;
  const SceneObject* cur = &o;
  while (const SceneObject* parent = cur->Parent()) {
    for (int i = 0; i < parent->ChildCount(); ++i)
      if (parent->Child(i) == cur) path.push_back(i);
    cur = parent;
  }
  const std::vector<SceneObject*> roots = cur->GetScene().Roots();
  const auto it = std::find(roots.begin(), roots.end(), cur);
  path.push_back(static_cast<int>(it - roots.begin()));
  std::reverse(path.begin(), path.end());
  return path;
}

// Canvases draw in ascending sort order; outside any canvas counts as order 0.
int CanvasOrder(const SceneObject& o) {
  for (const SceneObject* cur = &o; cur; cur = cur->Parent())
    if (const UiCanvas* canvas = cur->Get<UiCanvas>()) return canvas->sortOrder;
  return 0;
}

}  // namespace

bool DrawnAbove(const SceneObject& a, const SceneObject& b) {
  if (&a == &b) return false;
  const int ca = CanvasOrder(a), cb = CanvasOrder(b);
  if (ca != cb) return ca > cb;
  // Lexicographic: a child's path extends its parent's, so it compares greater (drawn later).
  return DrawPath(b) < DrawPath(a);
}

}  // namespace tl
