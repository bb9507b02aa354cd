#include "content/HudScaler.h"

#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/ui/UiRect.h"

namespace content {

void HudScaler::Fit() {
  auto* rect = Object().Get<tl::UiRect>();
  if (!rect || reference.x <= 0 || reference.y <= 0) return;
  const glm::vec2 parent = rect->ParentSize();
  if (parent.x <= 0 || parent.y <= 0) return;
  const float s = std::min(parent.x / reference.x, parent.y / reference.y);
  if (!(s > 0)) return;
  // Stretched over the parent, then sized so that, scaled by s, it covers the parent again.
  const glm::vec2 delta = parent / s - parent;
  if (rect->sizeDelta != delta) rect->sizeDelta = delta;
  if (Object().LocalScale().x != s) Object().SetLocalScale({s, s, 1});
}

}  // namespace content
