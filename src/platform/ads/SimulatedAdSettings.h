#pragma once
#include <string>

namespace tl {

// How the built-in ad provider behaves. Times are unscaled seconds of the frame loop, so a
// run with the same seed and frame times sees the same ads.
struct SimulatedAdSettings {
  float fillRate = 1;     // chance in [0, 1] that a load succeeds
  float loadLatency = 1;  // seconds from Load to OnLoaded or OnFailedToLoad
  float initLatency = 0;  // seconds from Initialize to its completion
  std::string failureMessage = "No fill";
  float videoSeconds = 15;  // length of a rewarded video
  float interstitialSeconds = 5;
  // Runs without a player: a shown ad plays to its end, or its close button is pressed
  // closeAfterSeconds after it opened (a video closed early earns nothing).
  bool watchToEnd = true;
  float closeAfterSeconds = 2;
  bool leaveApplication = false;  // every shown interstitial is clicked through
  std::string rewardType = "Reward";
  double rewardAmount = 1;

  // A copy with every value in range; each value out of range is reported and replaced.
  SimulatedAdSettings Validated() const;
};

}  // namespace tl
