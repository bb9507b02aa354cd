#pragma once
#include <cstdint>
#include <string>

#include "platform/ads/AdBackend.h"
#include "platform/ads/AdTypes.h"
#include "platform/ads/Event.h"

namespace tl {

// A full-screen ad between moments of play. Made by an AdService; every event reaches its
// handlers on the main thread.
class InterstitialAd {
 public:
  InterstitialAd(std::string adUnitId, uint64_t id, AdBackendLink backend);
  ~InterstitialAd();
  InterstitialAd(const InterstitialAd&) = delete;
  InterstitialAd& operator=(const InterstitialAd&) = delete;

  Event<InterstitialAd&, const AdEventArgs&> OnLoaded;
  Event<InterstitialAd&, const AdError&> OnFailedToLoad;
  Event<InterstitialAd&, const AdEventArgs&> OnOpening;
  Event<InterstitialAd&, const AdEventArgs&> OnClosed;
  Event<InterstitialAd&, const AdEventArgs&> OnLeavingApplication;

  void Load(const AdRequest& request);
  bool IsLoaded() const;
  void Show();     // does nothing unless loaded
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
