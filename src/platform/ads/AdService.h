#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/ads/AdTypes.h"
#include "platform/ads/InterstitialAd.h"
#include "platform/ads/RewardedAd.h"

namespace tl {

// The advertising service as the game sees it. Providers raise their events on threads of
// their own; an implementation delivers every callback and event on the main thread, from
// the frame loop. A provider that is a SceneSystem is found with scene.System<AdService>().
class AdService {
 public:
  virtual ~AdService() = default;
  // `onComplete` runs once, on the main thread, when the service is ready.
  virtual void Initialize(std::function<void()> onComplete) = 0;
  virtual bool IsInitialized() const = 0;
  virtual std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnitId) = 0;
  virtual std::shared_ptr<RewardedAd> CreateRewarded(const std::string& adUnitId) = 0;
  virtual AdRequest DefaultRequest() const { return AdRequest{}; }
};

}  // namespace tl
