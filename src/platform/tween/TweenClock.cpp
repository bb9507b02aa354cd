/*
 * Converts seconds into whole tweeny steps and returns the eased progress. Start picks a unit size
 * that lets the duration fit 16 bits and must run before Advance. Advance keeps a running total of
 * elapsed units and steps tweeny by the whole units not yet handed over.
 */
#include "platform/tween/TweenClock.h"

#include <algorithm>
#include <cmath>

namespace tl {

namespace {

// tweeny's easings are distinct types, so a runtime Ease cannot be passed straight to via(); the
// switch below selects an instantiation instead.
template <class E>
tweeny::tween<float> Make(uint16_t units, E ease) {
  return tweeny::from(0.0f).to(1.0f).during(units).via(ease);
}

tweeny::tween<float> MakeEased(uint16_t units, Ease ease) {
  using e = tweeny::easing;
  switch (ease) {
    case Ease::Linear: return Make(units, e::linear);
    case Ease::QuadIn: return Make(units, e::quadraticIn);
    case Ease::QuadOut: return Make(units, e::quadraticOut);
    case Ease::QuadInOut: return Make(units, e::quadraticInOut);
    case Ease::CubicIn: return Make(units, e::cubicIn);
    case Ease::CubicOut: return Make(units, e::cubicOut);
    case Ease::CubicInOut: return Make(units, e::cubicInOut);
    case Ease::SineIn: return Make(units, e::sinusoidalIn);
    case Ease::SineOut: return Make(units, e::sinusoidalOut);
    case Ease::SineInOut: return Make(units, e::sinusoidalInOut);
    case Ease::BackOut: return Make(units, e::backOut);
    case Ease::BounceOut: return Make(units, e::bounceOut);
    case Ease::ElasticOut: return Make(units, e::elasticOut);
  }
  return Make(units, e::quadraticOut);
}

}  // namespace

void TweenClock::Start(float seconds, Ease ease) {
  const double ms = std::isfinite(seconds) && seconds > 0 ? seconds * 1000.0 : 0.0;
  // The unit is the smallest whole number of milliseconds that keeps the count within 65535. Half
  // a second gives 500 units of 1 ms; 100 seconds gives 100000 / 65535, rounded up to 2 ms, so
  // 50000 units.
  unitMs_ = std::max(1.0, std::ceil(ms / 65535.0));
  totalUnits_ = static_cast<int32_t>(std::llround(ms / unitMs_));
  elapsedUnits_ = 0;
  steppedUnits_ = 0;
  value_ = 0;
  done_ = false;
  // A zero-length tween has nothing to interpolate (tweeny would divide by zero).
  if (totalUnits_ > 0) tween_ = MakeEased(static_cast<uint16_t>(totalUnits_), ease);
}

float TweenClock::Advance(double seconds) {
  if (done_) return 1.0f;
  if (totalUnits_ <= 0) {
    done_ = true;
    return 1.0f;
  }
  // The total stays fractional and is floored afresh on each call. Two frames of 16.7 ms step 16
  // units, then 17, because 33.4 floors to 33.
  elapsedUnits_ += seconds * 1000.0 / unitMs_;
  // The small allowance absorbs float frame times that sum to a hair under a whole unit.
  const int32_t target = static_cast<int32_t>(
      std::min<double>(std::floor(elapsedUnits_ + 1e-3), static_cast<double>(totalUnits_)));
  // A frame too short to complete a unit skips the step and returns the previous eased value.
  if (target > steppedUnits_) {
    value_ = tween_.step(static_cast<int32_t>(target - steppedUnits_));
    steppedUnits_ = target;
  }
  // tweeny accumulates progress in floats and may stop just short of 1.
  if (steppedUnits_ >= totalUnits_ || tween_.progress() >= 1.0f - 1e-5f) {
    done_ = true;
    return 1.0f;
  }
  return value_;
}

}  // namespace tl
