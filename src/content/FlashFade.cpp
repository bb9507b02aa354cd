/*
 * Restarts the blink on each enabling, stopping the earlier tween first so that two fades do not
 * drive the same alpha.
 */
#include "content/FlashFade.h"

#include "platform/core/SceneObject.h"
#include "platform/tween/Tween.h"
#include "platform/ui/UiGroup.h"

namespace content {

void FlashFade::OnEnable() {
  auto* group = Object().Get<tl::UiGroup>();
  if (!group) return;
  tl::Tween::Stop(Object());
  group->SetAlpha(1);
  tl::Tween::Fade(*group, 0, seconds).SetDelay(hold);
}

}  // namespace content
