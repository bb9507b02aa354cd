#include "content/FadeOutAfter.h"

#include "platform/core/SceneObject.h"
#include "platform/tween/Tween.h"
#include "platform/ui/UiGroup.h"

namespace content {

void FadeOutAfter::OnEnable() {
  auto* group = Object().Get<tl::UiGroup>();
  if (!group) return;
  group->SetAlpha(1);
  tl::ObjectRef self(&Object());
  // Real time: a pause right after the start must not freeze the title over the pause screen.
  tl::Tween::Fade(*group, 0, fade).SetDelay(hold).SetUnscaled().OnComplete([self] {
    if (tl::SceneObject* o = self.Get()) o->SetActive(false);
  });
}

}  // namespace content
