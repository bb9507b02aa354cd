#pragma once
#include <cstdint>
#include <string>

#include "platform/ads/AdBackend.h"
#include "platform/ads/AdTypes.h"
#include "platform/ads/Event.h"

namespace tl {

// A video the player chooses to watch for a reward. The reward is reported only when the
// video is watched to its end; closing it early raises OnClosed alone. Made by an AdService;
// every event reaches its handlers on the main thread.
class RewardedAd {
 public:
  RewardedAd(std::string adUnitId, uint64_t id, AdBackendLink backend);
  ~RewardedAd();
  RewardedAd(const RewardedAd&) = delete;
  RewardedAd& operator=(const RewardedAd&) = delete;

  Event<RewardedAd&, const AdEventArgs&> OnLoaded;
  Event<RewardedAd&, const AdError&> OnFailedToLoad;
  Event<RewardedAd&, const AdEventArgs&> OnOpening;
  Event<RewardedAd&, const AdError&> OnFailedToShow;
  Event<RewardedAd&, const Reward&> OnUserEarnedReward;
  Event<RewardedAd&, const AdEventArgs&> OnClosed;

  void Load(const AdRequest& request);
  bool IsLoaded() const;
  void Show();     // not loaded, or another ad showing: OnFailedToShow
  void Destroy();  // no event of this ad is delivered afterwards
  bool IsDestroyed() const { return destroyed_; }

  const std::string& AdUnitId() const { return adUnitId_; }
  uint64_t Id() const { return id_; }

 private:
  AdBackend* Backend() const;
  std::string adUnitId_;
  uint64_t id_;
  AdBackendLink backend_;
  bool destroyed_ = false;
};

}  // namespace tl
