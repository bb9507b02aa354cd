#pragma once
#include <cstddef>
#include <memory>
#include <vector>

#include "platform/core/SceneSystem.h"
#include "platform/tween/TweenHandle.h"

namespace tl {

class SceneObject;

// Runs every tween of the scene in the animation phase of the frame, on scaled time unless a
// tween asks for real time. Tweens started during that phase (by a completion step) begin in
// the next frame.
class TweenSystem : public SceneSystem {
 public:
  TweenSystem();
  ~TweenSystem() override;

  // Adds a tween that belongs to `owner`; it ends silently if the owner is destroyed.
  TweenHandle& Add(TweenHandle tween);
  void Stop(const SceneObject& owner);  // no completion step runs
  bool IsTweening(const SceneObject& owner) const;
  size_t Running() const;  // tweens not yet finished

  void AnimatePhase(Scene& scene) override;

 private:
  std::vector<std::unique_ptr<TweenHandle>> active_;
  std::vector<std::unique_ptr<TweenHandle>> added_;  // joins active_ at the next phase
};

}  // namespace tl
