#pragma once
#include "platform/core/Component.h"

namespace game {

// Keeps one interstitial and one rewarded video loaded, shows them when asked, and grants
// rewards when a video has been watched.
class AdManager : public tl::Cloneable<AdManager> {
 public:
  static AdManager* Instance;
  int bonusIndex = 0;

  void OnCreate() override;
  void OnTeardown() override;
  void ShowInterstitialAd();
  bool WatchRewardedAd(int _bonusIndex);
  void GiveReward();
  void GiveReward2();
  void GiveReward3();
  bool CallMethod(std::string_view name) override;
  const char* TypeName() const override { return "AdManager"; }
};

}  // namespace game
