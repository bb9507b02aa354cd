#pragma once
#include <functional>
#include <memory>

#include "platform/core/ObjectRef.h"
#include "platform/tween/Ease.h"

namespace tl {

class TweenClock;

// One running tween, returned by the Tween operations for chaining its options. The reference
// stays valid until the tween system's step of the next frame.
class TweenHandle {
 public:
  using StartFn = std::function<void()>;       // reads the start value, once the delay is over
  using ApplyFn = std::function<void(float)>;  // writes the value at eased progress t (1 = target)

  TweenHandle();
  TweenHandle(ObjectRef owner, float seconds, StartFn start, ApplyFn apply);
  TweenHandle(TweenHandle&&) noexcept;
  TweenHandle& operator=(TweenHandle&&) noexcept;
  ~TweenHandle();

  TweenHandle& SetDelay(float seconds);
  TweenHandle& OnComplete(std::function<void()> done);
  TweenHandle& SetUnscaled(bool unscaled = true);  // runs on real time, also while paused
  TweenHandle& SetEase(Ease ease);
  void Stop();  // ends it where it is; the completion step does not run

  bool Finished() const { return finished_; }  // completed, stopped, or its object is gone
  const ObjectRef& Owner() const { return owner_; }

 private:
  friend class TweenSystem;
  // True exactly once: in the call that brings the value onto the target.
  bool Advance(float scaledDt, float unscaledDt);
  std::function<void()> TakeCompletion() { return std::move(onComplete_); }

  ObjectRef owner_;
  float seconds_ = 0;
  float delayLeft_ = 0;
  bool unscaled_ = false;
  bool started_ = false;
  bool finished_ = false;
  Ease ease_ = kDefaultEase;
  StartFn start_;
  ApplyFn apply_;
  std::function<void()> onComplete_;
  std::unique_ptr<TweenClock> clock_;
};

}  // namespace tl
