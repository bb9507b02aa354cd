#pragma once
#include <cstddef>
#include <vector>

#include "platform/core/SceneSystem.h"

namespace tl {

class Animator;

// Advances every enabled animator on an active object in the animation phase of the frame,
// by the scaled frame time. Animators sign themselves in and out as they are enabled and
// disabled.
class AnimationSystem : public SceneSystem {
 public:
  void AnimatePhase(Scene& scene) override;
  void Register(Animator* animator);
  void Unregister(Animator* animator);
  size_t Count() const;

 private:
  std::vector<Animator*> animators_;  // nullptr where one left during a phase
  bool advancing_ = false;
};

}  // namespace tl
