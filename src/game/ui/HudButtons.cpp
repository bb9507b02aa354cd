#include "game/ui/HudButtons.h"

#include "game/ads/AdManager.h"
#include "game/core/GameManager.h"
#include "game/core/Shown.h"
#include "platform/core/Scene.h"

namespace game {

void HudButtons::Read(GameManager& gm) {
  tl::Input* input = gm.GetScene().System<tl::Input>();
  if (!input) return;
  auto pressed = [&](const char* name) { return input->GetButtonDown(name); };
  if (pressed("Setting")) gm.DoPause();
  if (pressed("CloseSetting")) gm.UnPause();
  if (pressed("Music")) gm.MusicToggleClicked();
  if (pressed("FX")) gm.FXSoundToggleClicked();
  if (pressed("Sell")) gm.SellTrees();
  if (pressed("Upgrade")) gm.UpgradeAxe();
  if (pressed("OnUpgradePop")) SetShown(gm.AxeUpgradePop, true);
  if (pressed("PopClose")) SetShown(gm.AxeUpgradePop, false);
  AdManager* ads = AdManager::Instance;
  const struct {
    const char* button;
    int reward;
  } rewards[] = {{"CoinsRewarded", 10}, {"ElectricRewarded", 11}, {"SpinRewarded", 12},
                 {"AwakeRewarded", 9}};
  for (const auto& r : rewards) {
    if (!pressed(r.button)) continue;
    // A running saw refuses a second one: its video would be watched for nothing.
    if (r.reward == 11 && gm.IsElectricSawEnabled) continue;
    if (!(ads && ads->WatchRewardedAd(r.reward))) gm.ShowNoAdsPopUp();
  }
}

}  // namespace game
