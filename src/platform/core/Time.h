#pragma once

namespace tl {

// Clock of the frame loop. `delta` is scaled by `scale`; `unscaledDelta` is not.
struct Time {
  float delta = 0;          // scaled seconds of this frame
  float unscaledDelta = 0;  // real seconds of this frame
  float scale = 1;          // 0 pauses physics, second-waits, delayed calls and tweens
  double time = 0;          // scaled seconds since start
  double unscaledTime = 0;
  long frame = -1;  // index of the frame being stepped; -1 before the first
  static constexpr float kFixedStep = 0.02f;  // physics step in scaled seconds
};

}  // namespace tl
