// The power index table: what felling a bonus tree grants.
#include "game/bonuses/BonusGrant.h"

#include "game/ads/AdManager.h"
#include "game/chopping/Tree.h"
#include "game/core/GameManager.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

namespace game {

void GrantBonus(Tree& tree, bool byTaps) {
  GameManager* gm = GameManager::Instance;
  const int p = tree.PowerIndex;
  // Index 0 or below means no bonus, and taps stop at 9: a tapped tree with 10 grants nothing,
  // while a contact felling starts the spin.
  if (!gm || p < 1 || p > (byTaps ? 9 : 11)) return;
  const glm::vec3 where = tree.Object().Position();
  if (p == 6) {
    // Stored before the video is asked for, because with none ready the saw starts inside
    // WatchRewardedAd and its icon flies from this point.
    gm->BonusTreePos = where;
    if (byTaps) tl::Log::Write("Video To Avail");
    if (AdManager::Instance) AdManager::Instance->WatchRewardedAd(6);
    if (!byTaps) tl::Log::Write("Video To Avail");
    return;
  }
  // Pop-up entry 11 is used by GiveReward2, so index 11 shows entry 12. The others show their own
  // number and run the clock one below: 5 shows entry 5 and uses clock 4 for 12 seconds.
  gm->PopBonus(p == 11 ? 12 : p);
  gm->BonusTreePos = where;
  switch (p) {
    case 1: gm->ActivateYellowBonus(); break;
    case 2: gm->ActivateGreenBonus(); break;
    case 3: gm->ActivatePurpleBonus(); break;
    case 4: gm->ActivateElectricBonus(3, 10); break;
    case 5: gm->ActivateElectricBonus(4, 12); break;
    case 7: gm->ActivatePowerMultiplierBonus(6, 2); break;
    case 8: gm->ActivateManHelpBonus(7, 60); break;
    case 9: gm->ActivateDizzyPlayerBonus(8); break;
    case 10: gm->StartSpin(9, 12); break;
    case 11: gm->StartFly(11, 30); break;
    default: break;
  }
}

}  // namespace game
