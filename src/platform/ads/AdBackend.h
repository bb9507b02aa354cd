#pragma once
#include <cstdint>
#include <memory>

#include "platform/ads/AdTypes.h"

namespace tl {

// What an ad object asks of the service that made it. Ad objects are identified by a number
// so a service never has to keep them alive.
class AdBackend {
 public:
  virtual ~AdBackend() = default;
  virtual void LoadAd(uint64_t ad, const AdRequest& request) = 0;
  virtual bool IsAdLoaded(uint64_t ad) const = 0;
  virtual void ShowAd(uint64_t ad) = 0;
  virtual void DestroyAd(uint64_t ad) = 0;
};

// Shared by a service and its ad objects; the service clears it when it goes, so an ad that
// outlives its service turns into a no-op instead of a dangling call.
using AdBackendLink = std::shared_ptr<AdBackend*>;

}  // namespace tl
