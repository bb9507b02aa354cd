/*
 * Gives the bonus clocks their time text, their tool switch and their icon flight. The flight is a
 * chain of tweens, each started by the end of the one before: to the tree's screen point, a random
 * hop, then back into the holder. Objects are held by reference and looked up again at each stage,
 * so the chain stops if the icon disappears.
 */
#include "game/bonuses/BonusClock.h"

#include <algorithm>
#include <cmath>

#include "game/chopping/PlayerAnimaterScript.h"
#include "game/core/GameManager.h"
#include "platform/core/Camera.h"
#include "platform/core/Scene.h"
#include "platform/tween/Tween.h"
#include "platform/ui/UiRect.h"

namespace game::clock {

std::string Text(float remaining) {
  // Rounded up as a whole before it is split: splitting first would read 59.5 s as "00:60".
  const double up = std::ceil(static_cast<double>(remaining));
  // Infinite, NaN and negative times read "00:00", and the cap keeps the cast within range. 59.5
  // becomes 60, giving m = 1 and s = 0; 6000 gives "100:00", as minutes may outgrow two digits.
  const long long total =
      std::isfinite(up) && up > 0 ? static_cast<long long>(std::min(up, 1e12)) : 0;
  const long long m = total / 60, s = total % 60;
  return (m <= 9 ? "0" : "") + std::to_string(m) + (s <= 9 ? ":0" : ":") + std::to_string(s);
}

void ShowSawTools(bool sawOn) {
  GameManager* gm = GameManager::Instance;
  PlayerAnimaterScript* p = PlayerAnimaterScript::Instance;
  if (gm && p) p->ShowTools(sawOn, gm->IsinGrassLand);
}

void LaunchIcon(tl::SceneObject& clockObject, int holderIndex, float firstMove, bool toolSwitch) {
  tl::SceneObject* holder = clockObject.Child(holderIndex);
  // An icon in flight is not under its holder, so a second launch finds the holder empty and
  // leaves that flight alone.
  if (!holder || holder->ChildCount() < 1) return;
  tl::SceneObject* icon = holder->Child(0);
  tl::SceneObject* lift = clockObject.Parent() ? clockObject.Parent()->Parent() : nullptr;
  icon->SetParent(lift, true);
  if (toolSwitch) ShowSawTools(true);
  tl::Scene& scene = clockObject.GetScene();
  // Without a camera or game manager the first move ends where it began. Otherwise BonusTreePos
  // must have been set before the launch.
  glm::vec3 target = icon->Position();
  if (tl::Camera* cam = scene.MainCamera(); cam && GameManager::Instance) {
    target = cam->WorldToScreenPoint(GameManager::Instance->BonusTreePos);
    target.z = 0;
  }
  tl::ObjectRef iconRef(icon), holderRef(holder);
  tl::Tween::Move(*icon, target, firstMove).OnComplete([iconRef, holderRef] {
    tl::SceneObject* ic = iconRef.Get();
    if (!ic) return;
    // An icon hidden by an earlier flight reappears only here, at the tree.
    ic->SetActive(true);
    tl::Random& rng = ic->GetScene().Rng();
    const float x = static_cast<float>(rng.Range(-300, 300));
    // The vertical offset is never positive, while the horizontal one may go either way.
    const float y = static_cast<float>(rng.Range(-300, 0));
    tl::Tween::Move(*ic, ic->Position() + glm::vec3(x, y, 0), 0.3f)
        .OnComplete([iconRef, holderRef] {
          tl::SceneObject* ic2 = iconRef.Get();
          if (!ic2) return;
          // Back under the holder first, since the anchored move to (0, 30) is measured within the
          // parent.
          ic2->SetParent(holderRef.Get(), true);
          auto* rect = ic2->Get<tl::UiRect>();
          if (!rect) {
            ic2->SetActive(false);
            return;
          }
          tl::Tween::MoveAnchored(*rect, {0, 30}, 0.5f).SetDelay(0.5f).OnComplete([iconRef] {
            if (tl::SceneObject* ic3 = iconRef.Get()) ic3->SetActive(false);
          });
        });
  });
}

}  // namespace game::clock
