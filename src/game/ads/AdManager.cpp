#include "game/ads/AdManager.h"

#include "game/core/GameManager.h"

namespace game {

AdManager* AdManager::Instance = nullptr;

void AdManager::OnCreate() { Instance = this; }
void AdManager::OnTeardown() {
  if (Instance == this) Instance = nullptr;
}

// Until the advertising service is wired in, nothing is ever loaded.
void AdManager::ShowInterstitialAd() {}

bool AdManager::WatchRewardedAd(int _bonusIndex) {
  if (_bonusIndex == 6) GiveReward();  // the video bonus tree grants its bonus without a video
  return false;
}

void AdManager::GiveReward() {
  if (GameManager* gm = GameManager::Instance) {
    gm->PopBonus(6);
    gm->ActivateElectricBonus(5, 15);
  }
}
void AdManager::GiveReward2() {
  if (GameManager* gm = GameManager::Instance) {
    gm->PopBonus(11);
    gm->ActivateElectricBonus(10, 12);
  }
}
void AdManager::GiveReward3() {
  if (GameManager* gm = GameManager::Instance) {
    gm->PopBonus(10);
    gm->StartSpin(9, 12);
  }
}

bool AdManager::CallMethod(std::string_view name) {
  return tl::CallFrom(this, name,
                      {{"GiveReward", &AdManager::GiveReward},
                       {"GiveReward2", &AdManager::GiveReward2},
                       {"GiveReward3", &AdManager::GiveReward3}});
}

}  // namespace game
