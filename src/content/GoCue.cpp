/*
 * Fires once, in two stages: the countdown's elapsed time arms the cue, then enough trees in the
 * camera's view raise it. Arming is kept, so the countdown may be hidden before the forest
 * arrives.
 */
#include "content/GoCue.h"

#include "content/CountDownLabel.h"
#include "game/chopping/Tree.h"
#include "platform/core/Camera.h"
#include "platform/core/Scene.h"
#include "platform/ui/UiText.h"

namespace content {

bool GoCue::ForestInView() const {
  const tl::Camera* cam = GetScene().MainCamera();
  if (!cam) return false;
  const glm::vec2 screen(GetScene().ScreenSize());
  int n = 0;
  for (const game::Tree* t : GetScene().FindAll<game::Tree>()) {
    const glm::vec3 s = cam->WorldToScreenPoint(t->Object().Position());
    // A point behind the camera can still project inside the screen's bounds, so depth is checked
    // too. The search stops at the tree that completes the count.
    if (s.z > 0 && s.x >= 0 && s.x < screen.x && s.y >= 0 && s.y < screen.y && ++n >= treesInView)
      return true;
  }
  return false;
}

void GoCue::OnFrame() {
  if (done_) return;
  tl::SceneObject* count = countDown.Get();
  // The label turns to "1" at 2 s, so 3 s gives it a full second.
  if (count && count->ActiveInHierarchy())
    if (const auto* label = count->Get<CountDownLabel>(); label && label->Elapsed() >= 3.0f)
      armed_ = true;
  if (!armed_ || !ForestInView()) return;
  done_ = true;
  // The "1" gives way to the "GO!" in the same place.
  if (count)
    if (auto* text = count->Get<tl::UiText>()) text->SetText("");
  if (tl::SceneObject* g = go.Get()) g->SetActive(true);
}

}  // namespace content
