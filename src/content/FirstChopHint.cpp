/*
 * Decides once, on the first frame, whether the store looks new, then watches the chop sound's
 * timer and hides the hint when it drops.
 */
#include "content/FirstChopHint.h"

#include "game/core/GameManager.h"
#include "game/core/StoreSchema.h"
#include "platform/core/SceneObject.h"

namespace content {

void FirstChopHint::OnFirstFrame() {
  const game::GameManager* gm = game::GameManager::Instance;
  // Without a GameManager the hint stays hidden. An axe level of 0 or 1 counts as no upgrade.
  bool fresh = gm && game::keys::TotalCoins.Get() == 0 && game::keys::AxeDamageLevel.Get() <= 1;
  if (gm)
    for (const game::TreeType& t : gm->TreeTypes)
      fresh = fresh && game::keys::TreeStock(t._Color).Get() == 0;
  showing_ = fresh;
  if (gm) lastCutDelay_ = gm->CutSoundDelayTime;
  if (tl::SceneObject* h = hint.Get()) h->SetActive(showing_);
}

void FirstChopHint::OnFrame() {
  if (!showing_) return;
  const game::GameManager* gm = game::GameManager::Instance;
  if (!gm) return;
  // A tool's hit on a tree starts the chop sound's delay again from 0.
  const bool chopped = gm->CutSoundDelayTime < lastCutDelay_;
  // Stored before the early return, so each frame compares with the one before: 0.30 to 0.32 is no
  // chop, 0.32 to 0.02 is.
  lastCutDelay_ = gm->CutSoundDelayTime;
  if (!chopped) return;
  showing_ = false;
  if (tl::SceneObject* h = hint.Get()) h->SetActive(false);
}

}  // namespace content
