/*
 * Forwards a component's requests to its scene through object_, which only SetEnabled and
 * IsActiveAndEnabled test for null, so the other Component methods here need a component already
 * on an object.
 */
#include "platform/core/Component.h"

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

namespace tl {

Scene& Component::GetScene() const { return object_->GetScene(); }
const Time& Component::GetTime() const { return object_->GetScene().GetTime(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Not on an object yet: the flag is kept, but there is no scene to tell.
  if (!object_) return;
  if (enabled)
    GetScene().ActivateComponent(this);
  else
    GetScene().DeactivateComponent(this);
}

bool Component::IsActiveAndEnabled() const {
  return enabled_ && object_ && object_->ActiveInHierarchy();
}

void Component::StartRoutine(Routine routine) { GetScene().StartRoutine(this, std::move(routine)); }
void Component::StopAllRoutines() { GetScene().StopRoutines(this); }
void Component::Invoke(const std::string& method, float delay) {
  GetScene().Invoke(this, method, delay);
}
void Component::CancelInvoke() { GetScene().CancelInvokes(this); }

const std::string& Contact::Tag() const {
  // Static, so the reference returned when there is no other object outlives the call.
  static const std::string none;
  return other ? other->Tag() : none;
}

}  // namespace tl
