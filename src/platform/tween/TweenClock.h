#pragma once
#include <cstdint>  // tweeny uses the fixed-width types without including this itself

#include <tweeny/tweeny.h>

#include "platform/tween/Ease.h"

namespace tl {

// Eased progress of one tween from 0 to 1. Time is fed in seconds and handed to tweeny in
// whole units (milliseconds, or coarser for very long tweens, since a segment holds 16 bits);
// the fraction left over waits for the next advance, so no time is lost between frames.
class TweenClock {
 public:
  void Start(float seconds, Ease ease);
  // Eased progress after `seconds` more; exactly 1 once done.
  float Advance(double seconds);
  bool Done() const { return done_; }

 private:
  tweeny::tween<float> tween_;
  double unitMs_ = 1;
  double elapsedUnits_ = 0;
  int32_t steppedUnits_ = 0;
  int32_t totalUnits_ = 0;
  float value_ = 0;  // last eased value (tweeny's own is unset before its first step)
  bool done_ = false;
};

}  // namespace tl
