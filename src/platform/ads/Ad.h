#pragma once
#include <cstdint>
#include <string>
#include <utility>

#include "platform/ads/AdBackend.h"
#include "platform/ads/AdTypes.h"
#include "platform/ads/Event.h"

namespace tl {

// What every kind of ad shares: its unit, its id with the backend, the four events each kind
// raises, and the calls that go to the backend. `Self` is the kind, so that handlers receive
// the ad as what it is. Made by an AdService; every event reaches its handlers on the main
// thread.
template <class Self>
class Ad {
 public:
  Ad(std::string adUnitId, uint64_t id, AdBackendLink backend)
      : adUnitId_(std::move(adUnitId)), id_(id), backend_(std::move(backend)) {}
  ~Ad() {
    if (AdBackend* b = Backend()) b->DestroyAd(id_);
  }
  Ad(const Ad&) = delete;
  Ad& operator=(const Ad&) = delete;

  Event<Self&, const AdEventArgs&> OnLoaded;
  Event<Self&, const AdError&> OnFailedToLoad;
  Event<Self&, const AdEventArgs&> OnOpening;
  Event<Self&, const AdEventArgs&> OnClosed;

  void Load(const AdRequest& request) {
    if (AdBackend* b = Backend()) b->LoadAd(id_, request);
  }
  bool IsLoaded() const {
    AdBackend* b = Backend();
    return b && b->IsAdLoaded(id_);
  }
  void Show() {
    if (AdBackend* b = Backend()) b->ShowAd(id_);
  }
  // No event of this ad is delivered afterwards.
  void Destroy() {
    if (AdBackend* b = Backend()) b->DestroyAd(id_);
    destroyed_ = true;
  }
  bool IsDestroyed() const { return destroyed_; }

  const std::string& AdUnitId() const { return adUnitId_; }
  uint64_t Id() const { return id_; }

 private:
  AdBackend* Backend() const { return (backend_ && !destroyed_) ? *backend_ : nullptr; }
  std::string adUnitId_;
  uint64_t id_;
  AdBackendLink backend_;
  bool destroyed_ = false;
};

}  // namespace tl
