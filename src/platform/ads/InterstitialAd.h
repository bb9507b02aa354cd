#pragma once
#include "platform/ads/Ad.h"

namespace tl {

// A full-screen ad between moments of play. Show() does nothing unless it is loaded.
class InterstitialAd : public Ad<InterstitialAd> {
 public:
  using Ad::Ad;

  Event<InterstitialAd&, const AdEventArgs&> OnLeavingApplication;
};

}  // namespace tl
