#pragma once
#include <memory>
#include <string>

#include "platform/ads/AdService.h"
#include "platform/ads/Event.h"
#include "platform/ads/InterstitialAd.h"
#include "platform/ads/RewardedAd.h"
#include "platform/core/Component.h"

namespace game {

// Keeps one interstitial and one rewarded video loaded, shows them when asked, and grants
// rewards when the service reports a video watched to its end.
class AdManager : public tl::Cloneable<AdManager> {
 public:
  static AdManager* Instance;

 private:
  std::shared_ptr<tl::RewardedAd> rewardedAd;
  std::shared_ptr<tl::InterstitialAd> interstitial;

 public:
  int bonusIndex = 0;
  // Settings of the advertising service (set in the scene).
  std::string interstitialAdUnitId = "interstitial";
  std::string rewardedAdUnitId = "rewarded";

  AdManager() = default;
  AdManager(const AdManager& other);  // a copy starts with no ad objects
  void OnCreate() override;
  void OnFirstFrame() override;
  void OnTeardown() override;
  const char* TypeName() const override { return "AdManager"; }
  bool CallMethod(std::string_view name) override;

  void RequestInterstitial();
  void ShowInterstitialAd();
  void CreateAndLoadRewardedAd();
  bool WatchRewardedAd(int _bonusIndex);
  void GiveReward();
  void GiveReward2();
  void GiveReward3();

  void HandleOnAdLoaded(tl::InterstitialAd& sender, const tl::AdEventArgs& args);
  void HandleOnAdFailedToLoad(tl::InterstitialAd& sender, const tl::AdError& args);
  void HandleOnAdOpened(tl::InterstitialAd& sender, const tl::AdEventArgs& args);
  void HandleOnAdClosed(tl::InterstitialAd& sender, const tl::AdEventArgs& args);
  void HandleOnAdLeavingApplication(tl::InterstitialAd& sender, const tl::AdEventArgs& args);
  void HandleRewardedAdLoaded(tl::RewardedAd& sender, const tl::AdEventArgs& args);
  void HandleRewardedAdFailedToLoad(tl::RewardedAd& sender, const tl::AdError& args);
  void HandleRewardedAdOpening(tl::RewardedAd& sender, const tl::AdEventArgs& args);
  void HandleRewardedAdFailedToShow(tl::RewardedAd& sender, const tl::AdError& args);
  void HandleUserEarnedReward(tl::RewardedAd& sender, const tl::Reward& args);
  void HandleRewardedAdClosed(tl::RewardedAd& sender, const tl::AdEventArgs& args);

 private:
  tl::AdService* Service() const;
  void OnInitialized();
  void DetachRewarded();
  void DetachInterstitial();
  // Subscriptions on the current ad objects, so teardown can detach them.
  // The subscriptions to the events both kinds have, and to each kind's own.
  struct AdHooks {
    tl::EventId loaded = 0, failedToLoad = 0, opening = 0, closed = 0;
  };
  struct RewardedHooks : AdHooks {
    tl::EventId failedToShow = 0, earned = 0;
  } rewardedHooks_;
  struct InterstitialHooks : AdHooks {
    tl::EventId leaving = 0;
  } interstitialHooks_;
};

}  // namespace game
