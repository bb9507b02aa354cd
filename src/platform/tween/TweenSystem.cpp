#include "platform/tween/TweenSystem.h"

#include <algorithm>
#include <exception>

#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace tl {

TweenSystem::TweenSystem() = default;
TweenSystem::~TweenSystem() = default;

TweenHandle& TweenSystem::Add(TweenHandle tween) {
  added_.push_back(std::make_unique<TweenHandle>(std::move(tween)));
  return *added_.back();
}

void TweenSystem::Stop(const SceneObject& owner) {
  const ObjectRef ref(const_cast<SceneObject*>(&owner));
  for (auto* list : {&active_, &added_})
    for (auto& t : *list)
      if (t->Owner() == ref) t->Stop();
}

bool TweenSystem::IsTweening(const SceneObject& owner) const {
  const ObjectRef ref(const_cast<SceneObject*>(&owner));
  for (const auto* list : {&active_, &added_})
    for (const auto& t : *list)
      if (!t->Finished() && t->Owner() == ref) return true;
  return false;
}

size_t TweenSystem::Running() const {
  size_t n = 0;
  for (const auto* list : {&active_, &added_})
    for (const auto& t : *list)
      if (!t->Finished() && t->Owner().Live()) ++n;
  return n;
}

void TweenSystem::AnimatePhase(Scene& scene) {
  // Finished tweens are freed only now, a frame after they ended, so that a handle taken in
  // the frame of its end can still be used.
  active_.erase(std::remove_if(active_.begin(), active_.end(),
                               [](const std::unique_ptr<TweenHandle>& t) { return t->Finished(); }),
                active_.end());
  for (auto& t : added_) active_.push_back(std::move(t));
  added_.clear();

  const Time& time = scene.GetTime();
  // Index loop: completion steps add tweens to added_, never to active_.
  const size_t n = active_.size();
  for (size_t i = 0; i < n; ++i) {
    TweenHandle& t = *active_[i];
    if (!t.Advance(time.delta, time.unscaledDelta)) continue;
    std::function<void()> done = t.TakeCompletion();
    if (!done) continue;
    try {
      done();
    } catch (const std::exception& e) {
      Log::Error(std::string("tween completion failed: ") + e.what());
    } catch (...) {
      Log::Error("tween completion failed with an unknown exception");
    }
  }
}

}  // namespace tl
