/*
 * Shows the no-ads pop-up for about 1.6 seconds: 0.3 growing, 1.0 waiting and 0.3 fading, after
 * which it is hidden.
 */
#include "game/core/GameManager.h"
#include "platform/core/Scene.h"
#include "platform/tween/Tween.h"
#include "platform/ui/UiGroup.h"

namespace game {

void GameManager::ShowNoAdsPopUp() {
  SceneObject* pop = NoAdsPopUp.Get();
  if (!pop) return;
  pop->SetActive(true);
  auto* group = pop->Get<tl::UiGroup>();
  // The last showing faded the group to 0, so it must be made opaque again.
  if (group) group->SetAlpha(1);
  pop->SetLocalScale({0, 0, 0});
  tl::ObjectRef ref(pop);
  // The reference is checked in each callback because the pop-up may be gone by then.
  tl::Tween::Scale(*pop, {1, 1, 1}, 0.3f).OnComplete([ref] {
    SceneObject* o = ref.Get();
    if (!o) return;
    auto* g = o->Get<tl::UiGroup>();
    if (!g) return;
    tl::Tween::Fade(*g, 0, 0.3f).SetDelay(1.0f).OnComplete([ref] {
      if (SceneObject* o2 = ref.Get()) o2->SetActive(false);
    });
  });
}

}  // namespace game
