/*
 * Copies the settings and replaces each number outside its allowed range with that field's
 * default, logging an error per replacement; strings and flags pass through as they are.
 */
#include "platform/ads/SimulatedAdSettings.h"

#include <cmath>

#include <fmt/format.h>

#include "platform/core/Log.h"

namespace tl {

namespace {

// Both bounds are allowed, and NaN and infinity are refused. A bad value is not clamped to the
// nearer bound: a fillRate of -0.5 becomes the default 1, not 0.
void Check(float& value, float lo, float hi, float fallback, const char* name) {
  if (std::isfinite(value) && value >= lo && value <= hi) return;
  Log::Error(fmt::format("ad settings: {} = {} is outside [{}, {}]; using {}", name, value, lo, hi,
                         fallback));
  value = fallback;
}

}  // namespace

SimulatedAdSettings SimulatedAdSettings::Validated() const {
  SimulatedAdSettings s = *this;
  const SimulatedAdSettings d;
  constexpr float kLong = 3600;
  Check(s.fillRate, 0, 1, d.fillRate, "fillRate");
  Check(s.loadLatency, 0, kLong, d.loadLatency, "loadLatency");
  Check(s.initLatency, 0, kLong, d.initLatency, "initLatency");
  Check(s.videoSeconds, 0, kLong, d.videoSeconds, "videoSeconds");
  Check(s.interstitialSeconds, 0, kLong, d.interstitialSeconds, "interstitialSeconds");
  Check(s.closeAfterSeconds, 0, kLong, d.closeAfterSeconds, "closeAfterSeconds");
  // There is no upper limit here, so only a negative or non-finite amount falls back.
  if (!std::isfinite(s.rewardAmount) || s.rewardAmount < 0) {
    Log::Error(fmt::format("ad settings: rewardAmount = {} is not a positive amount; using {}",
                           s.rewardAmount, d.rewardAmount));
    s.rewardAmount = d.rewardAmount;
  }
  return s;
}

}  // namespace tl
