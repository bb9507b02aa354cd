/*
 * Carries one tween through its delay, start, running and finished states. Options change the
 * fields, and Advance moves the state on by one frame's time. Once finished_ is set, Advance does
 * nothing more.
 */
#include "platform/tween/TweenHandle.h"

#include <cmath>

#include "platform/tween/TweenClock.h"

namespace tl {

TweenHandle::TweenHandle() : finished_(true) {}

TweenHandle::TweenHandle(ObjectRef owner, float seconds, StartFn start, ApplyFn apply)
    : owner_(owner),
      seconds_(std::isfinite(seconds) && seconds > 0 ? seconds : 0),
      start_(std::move(start)),
      apply_(std::move(apply)) {}

// The move operations and destructor are defined here because unique_ptr needs the complete
// TweenClock type to delete it.
TweenHandle::TweenHandle(TweenHandle&&) noexcept = default;
TweenHandle& TweenHandle::operator=(TweenHandle&&) noexcept = default;
TweenHandle::~TweenHandle() = default;

TweenHandle& TweenHandle::SetDelay(float seconds) {
  // Delay and ease are ignored after the start, since the clock has by then been set up from them.
  if (!started_) delayLeft_ = std::isfinite(seconds) && seconds > 0 ? seconds : 0;
  return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> done) {
  onComplete_ = std::move(done);
  return *this;
}

TweenHandle& TweenHandle::SetUnscaled(bool unscaled) {
  unscaled_ = unscaled;
  return *this;
}

TweenHandle& TweenHandle::SetEase(Ease ease) {
  if (!started_) ease_ = ease;
  return *this;
}

void TweenHandle::Stop() {
  finished_ = true;
  onComplete_ = nullptr;
}

bool TweenHandle::Advance(float scaledDt, float unscaledDt) {
  if (finished_) return false;
  if (!owner_.Live()) {
    Stop();
    return false;
  }
  // The owner is checked before this point, so neither closure runs on a destroyed object.
  double dt = unscaled_ ? unscaledDt : scaledDt;
  if (dt <= 0) return false;  // a frozen clock neither starts nor finishes anything
  if (!started_) {
    delayLeft_ -= static_cast<float>(dt);
    if (delayLeft_ > 1e-6f) return false;
    // Time past the end of the delay already counts for the tween itself.
    dt = delayLeft_ < 0 ? -static_cast<double>(delayLeft_) : 0.0;
    started_ = true;
    if (start_) start_();
    clock_ = std::make_unique<TweenClock>();
    clock_->Start(seconds_, ease_);
  }
  const float t = clock_->Advance(dt);
  if (apply_) apply_(t);
  if (!clock_->Done()) return false;
  // The target value has been written by now, so a completion step run by the caller sees the
  // final state.
  finished_ = true;
  return true;
}

}  // namespace tl
