#include "platform/anim/AnimationSystem.h"

#include <algorithm>

#include "platform/anim/Animator.h"
#include "platform/core/Scene.h"

namespace tl {

void AnimationSystem::Register(Animator* animator) {
  if (std::find(animators_.begin(), animators_.end(), animator) == animators_.end())
    animators_.push_back(animator);
}

void AnimationSystem::Unregister(Animator* animator) {
  auto it = std::find(animators_.begin(), animators_.end(), animator);
  if (it == animators_.end()) return;
  if (advancing_)
    *it = nullptr;  // the phase's index loop is still walking the list
  else
    animators_.erase(it);
}

size_t AnimationSystem::Count() const {
  return static_cast<size_t>(
      std::count_if(animators_.begin(), animators_.end(), [](Animator* a) { return a; }));
}

void AnimationSystem::AnimatePhase(Scene& scene) {
  const float dt = scene.GetTime().delta;
  advancing_ = true;
  // Animators enabled by an event during the phase start with the next frame.
  const size_t n = animators_.size();
  for (size_t i = 0; i < n; ++i)
    if (Animator* a = animators_[i]) a->Advance(dt);
  advancing_ = false;
  animators_.erase(std::remove(animators_.begin(), animators_.end(), nullptr), animators_.end());
}

}  // namespace tl
