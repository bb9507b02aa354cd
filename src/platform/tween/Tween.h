#pragma once
#include <functional>

#include <glm/glm.hpp>

#include "platform/tween/TweenHandle.h"

namespace tl {

class SceneObject;
class UiGroup;
class UiRect;

// The tween operations. Each starts a tween on the scene's TweenSystem and returns its handle
// for options: `Tween::Move(obj, p, 0.5f).SetDelay(1).OnComplete([]{ ... });`
// The start value is read when the tween starts, after its delay; durations are in seconds.
class Tween {
 public:
  static TweenHandle& Move(SceneObject& obj, glm::vec3 worldTarget, float seconds);
  static TweenHandle& MoveLocal(SceneObject& obj, glm::vec3 localTarget, float seconds);
  static TweenHandle& Scale(SceneObject& obj, glm::vec3 localScaleTarget, float seconds);
  // Turns the object's forward (+Z) toward the point, default up; the rotation is
  // interpolated from where it stands when the tween starts.
  static TweenHandle& LookAt(SceneObject& obj, glm::vec3 worldPoint, float seconds);
  static TweenHandle& MoveAnchored(UiRect& rect, glm::vec2 target, float seconds);
  static TweenHandle& MoveAnchoredY(UiRect& rect, float y, float seconds);
  static TweenHandle& Fade(UiGroup& group, float alpha, float seconds);
  // Any float: `set` receives the value every frame; the tween belongs to `owner`.
  static TweenHandle& Value(SceneObject& owner, float from, float to, float seconds,
                            std::function<void(float)> set);

  static void Stop(SceneObject& obj);  // its tweens end where they are, without completing
  static bool IsTweening(const SceneObject& obj);

 private:
  static TweenHandle& Start(SceneObject& owner, float seconds, TweenHandle::StartFn start,
                            TweenHandle::ApplyFn apply);
};

}  // namespace tl
