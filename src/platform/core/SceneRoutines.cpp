// The scene's timed routines, calls after delay and delayed destructions.
#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace tl {

namespace {
// Waits of n frames of 1/n s must end on the n-th frame despite float rounding.
constexpr float kTimeTolerance = 1e-5f;
}  // namespace

bool Scene::ResumeRoutine(RoutineEntry& r) {
  r.handle.promise().wait = Routine::Wait::None;
  r.handle.resume();
  auto& p = r.handle.promise();
  if (p.error) {
    try {
      std::rethrow_exception(p.error);
    } catch (const std::exception& e) {
      Log::Error(std::string("routine stopped: ") + e.what());
    } catch (...) {
      Log::Error("routine stopped by an unknown exception");
    }
    return false;
  }
  if (r.handle.done()) return false;
  r.waitLeft = p.wait == Routine::Wait::Seconds ? p.seconds : 0;
  return true;
}

void Scene::StartRoutine(Component* owner, Routine routine) {
  if (!routine.Valid()) return;
  RoutineEntry r{routine.Release(), owner, ObjectRef(&owner->Object()), 0, time_.frame};
  if (ResumeRoutine(r))
    newRoutines_.push_back(r);  // joins the list after the current tick
  else
    r.handle.destroy();
}

size_t Scene::RunningRoutines() const {
  size_t n = 0;
  for (auto* list : {&routines_, &newRoutines_})
    for (auto& r : *list) n += r.handle ? 1 : 0;
  return n;
}

size_t Scene::PendingInvokes() const {
  size_t n = 0;
  for (auto& inv : invokes_) n += inv.owner ? 1 : 0;
  return n;
}

void Scene::StopRoutines(const Component* owner) {
  for (auto* list : {&routines_, &newRoutines_}) {
    for (auto& r : *list)
      if (r.owner == owner && r.handle) {
        r.handle.destroy();
        r.handle = {};
      }
  }
}

void Scene::Invoke(Component* owner, const std::string& method, float delay) {
  invokes_.push_back({owner, ObjectRef(&owner->Object()), method, delay, time_.frame});
}

void Scene::CancelInvokes(const Component* owner) {
  for (auto& inv : invokes_)
    if (inv.owner == owner) inv.owner = nullptr;
}

void Scene::ProcessRoutinesAndInvokes() {
  const float dt = time_.delta;
  routines_.insert(routines_.end(), newRoutines_.begin(), newRoutines_.end());
  newRoutines_.clear();
  // Index loop: a resumed routine may start others (they go to newRoutines_).
  for (size_t i = 0; i < routines_.size(); ++i) {
    RoutineEntry& r = routines_[i];
    if (!r.handle) continue;
    if (!r.ownerObject.Live()) {
      r.handle.destroy();
      r.handle = {};
      continue;
    }
    // A routine that ran a step earlier in this frame (it was started during the frame's
    // steps) waits from the next frame on, as if it had been started between frames.
    if (r.lastStep == time_.frame) continue;
    const Routine::Wait w = r.handle.promise().wait;
    if (w == Routine::Wait::Seconds) {
      r.waitLeft -= dt;
      if (r.waitLeft > kTimeTolerance) continue;
    }
    RoutineEntry copy = r;
    const bool alive = ResumeRoutine(copy);
    RoutineEntry& again = routines_[i];  // the vector did not grow, but keep it explicit
    if (!again.handle) continue;         // stopped from inside its own step
    if (alive) {
      again.waitLeft = copy.waitLeft;
      again.lastStep = time_.frame;
    } else {
      again.handle.destroy();
      again.handle = {};
    }
  }
  routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                 [](const RoutineEntry& r) { return !r.handle; }),
                  routines_.end());

  // Calls after delay: those due now run; new ones scheduled by them wait for the next frame.
  std::vector<PendingInvoke> due;
  for (auto& inv : invokes_) {
    if (!inv.owner || inv.madeIn == time_.frame) continue;  // its time starts next frame
    inv.left -= dt;
    if (inv.left <= kTimeTolerance) {
      due.push_back(inv);
      inv.owner = nullptr;
    }
  }
  invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(),
                                [](const PendingInvoke& p) { return !p.owner; }),
                 invokes_.end());
  for (auto& inv : due) {
    if (!inv.ownerObject.Live() || inv.ownerObject->IsDestroying()) continue;
    if (!inv.owner->CallMethod(inv.method))
      Log::Error("no method \"" + inv.method + "\" on " + inv.ownerObject->Name() + " (" +
                 inv.owner->TypeName() + ")");
  }

  for (auto& d : delayedDestroys_) {
    if (d.madeIn == time_.frame) continue;
    d.left -= dt;
    if (d.left <= kTimeTolerance) {
      Destroy(d.object.Get());
      d.object = ObjectRef();
    }
  }
  delayedDestroys_.erase(std::remove_if(delayedDestroys_.begin(), delayedDestroys_.end(),
                                        [](const PendingDestroy& d) { return !d.object.Live(); }),
                         delayedDestroys_.end());
}

}  // namespace tl
