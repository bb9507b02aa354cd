/*
 * Shows one catalogue entry in the shared bonus pop-up: it resets the pop-up, fills in icon and
 * text, then grows, waits and fades it over about 2.6 seconds. A new call first stops the running
 * tweens, so the latest bonus gets its full time.
 */
#include "game/core/GameManager.h"
#include "platform/core/Scene.h"
#include "platform/tween/Tween.h"
#include "platform/ui/UiGroup.h"
#include "platform/ui/UiImage.h"

namespace game {

void GameManager::PopBonus(int index) {
  SceneObject* pop = BonusPopUp.Get();
  if (!pop) return;
  // The tweens of the pop-up before (perhaps held still by a video) would fade and hide this
  // one on their own time.
  tl::Tween::Stop(*pop);
  pop->SetActive(true);
  if (auto* g = pop->Get<tl::UiGroup>()) g->SetAlpha(1);
  pop->SetLocalScale({0, 0, 0});
  // An index outside the catalogue still plays the animation, with whatever icon and text the
  // pop-up held before.
  if (index >= 0 && index < static_cast<int>(Bonusses.size())) {
    const Bonus& b = Bonusses[static_cast<size_t>(index)];
    if (SceneObject* c0 = pop->Child(0))
      if (auto* img = c0->Get<tl::UiImage>()) img->SetSprite(b._Icon);
    if (SceneObject* c1 = pop->Child(1))
      if (auto* text = c1->Get<tl::UiText>()) {
        std::string line = b._Description;
        // On grass land the wording is replaced but the icon is not: index 5 reads "Electric
        // Mowing" beside its catalogue icon.
        if (IsinGrassLand && index == 9) line = "Sharpening The Scythe";
        if (IsinGrassLand && index >= 4 && index <= 6) line = "Electric Mowing";
        text->SetText(line);
      }
  }
  tl::ObjectRef ref(pop);
  tl::Tween::Scale(*pop, {1, 1, 1}, 0.3f).OnComplete([ref] {
    SceneObject* o = ref.Get();
    auto* g = o ? o->Get<tl::UiGroup>() : nullptr;
    // Hiding hangs on the end of the fade, so without a group the pop-up stays up.
    if (!g) return;
    tl::Tween::Fade(*g, 0, 0.3f).SetDelay(2.0f).OnComplete([ref] {
      if (SceneObject* o2 = ref.Get()) o2->SetActive(false);
    });
  });
}

}  // namespace game
