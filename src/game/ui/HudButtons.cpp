/*
 * Asks the input about each named button and passes a press on to the game manager or the ad
 * manager. The checks are independent, so several buttons pressed in one frame are all answered,
 * in the order written here.
 */
#include "game/ui/HudButtons.h"

#include "game/ads/AdManager.h"
#include "game/core/GameManager.h"
#include "game/core/Shown.h"
#include "game/ui/ButtonNames.h"
#include "platform/core/Scene.h"

namespace game {

void HudButtons::Read(GameManager& gm) {
  tl::Input* input = gm.GetScene().System<tl::Input>();
  if (!input) return;
  auto pressed = [&](const char* name) { return input->GetButtonDown(name); };
  if (pressed(buttons::kSetting)) gm.DoPause();
  // Comes after the pause check, so if both buttons go down in one frame the game ends up running.
  if (pressed(buttons::kCloseSetting)) gm.UnPause();
  if (pressed(buttons::kMusic)) gm.MusicToggleClicked();
  if (pressed(buttons::kFX)) gm.FXSoundToggleClicked();
  if (pressed(buttons::kSell)) gm.SellTrees();
  if (pressed(buttons::kUpgrade)) gm.UpgradeAxe();
  if (pressed(buttons::kOnUpgradePop)) SetShown(gm.AxeUpgradePop, true);
  if (pressed(buttons::kPopClose)) SetShown(gm.AxeUpgradePop, false);
  AdManager* ads = AdManager::Instance;
  const struct {
    const char* button;
    int reward;
  } rewards[] = {{buttons::kCoinsRewarded, 10},
                 {buttons::kElectricRewarded, 11},
                 {buttons::kSpinRewarded, 12},
                 {buttons::kAwakeRewarded, 9}};
  for (const auto& r : rewards) {
    if (!pressed(r.button)) continue;
    // A running saw refuses a second one: its video would be watched for nothing.
    if (r.reward == 11 && gm.IsElectricSawEnabled) continue;
    // A missing ad manager and a refused video end the same way, with the notice.
    if (!(ads && ads->WatchRewardedAd(r.reward))) gm.ShowNoAdsPopUp();
  }
}

}  // namespace game
