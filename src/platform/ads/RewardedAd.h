#pragma once
#include "platform/ads/Ad.h"

namespace tl {

// A video the player chooses to watch for a reward. The reward is reported only when the
// video is watched to its end; closing it early raises OnClosed alone. Show() when it is not
// loaded, or while another ad shows, raises OnFailedToShow.
class RewardedAd : public Ad<RewardedAd> {
 public:
  using Ad::Ad;

  Event<RewardedAd&, const AdError&> OnFailedToShow;
  Event<RewardedAd&, const Reward&> OnUserEarnedReward;
};

}  // namespace tl
