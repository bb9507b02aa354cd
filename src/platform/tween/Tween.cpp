/*
 * Turns a wish such as "move there in half a second" into two closures: one reads the start value,
 * the other writes the blend at eased progress t. The operations hand both to Start, which wraps
 * them with the owner in a TweenHandle and gives that to the scene's TweenSystem. The start
 * closure runs once, after the delay, and leaves what it read in shared storage for the apply
 * closure. The closures hold raw pointers, so they depend on the handle checking that the owner is
 * live before it calls them.
 */
#include "platform/tween/Tween.h"

#include <cmath>
#include <memory>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/UiGroup.h"
#include "platform/ui/UiRect.h"

namespace tl {

namespace {

// Lands exactly on the target at t = 1 (a + (b - a) * 1 can miss b by a rounding step).
template <class T>
T Lerp(const T& a, const T& b, float t) {
  return t >= 1.0f ? b : a + (b - a) * t;
}

// Builds the rotation whose +Z points from `from` to `point`. With less than 1e-6 between them
// there is no direction to normalize, so the current rotation is returned.
glm::quat LookRotation(const glm::vec3& from, const glm::vec3& point, const glm::quat& current) {
  glm::vec3 f = point - from;
  if (glm::length(f) < 1e-6f) return current;
  f = glm::normalize(f);
  glm::vec3 up(0, 1, 0);
  // Looking almost straight up or down (within about 0.8 degrees) would make the cross product
  // with up collapse to nearly zero, so Z stands in as the up axis.
  if (std::fabs(glm::dot(f, up)) > 0.9999f) up = glm::vec3(0, 0, 1);
  const glm::vec3 r = glm::normalize(glm::cross(up, f));
  // The matrix columns are right, up and forward. A point straight along +Z gives r = (0,1,0) x
  // (0,0,1) = (1,0,0), which is the identity rotation.
  return glm::normalize(glm::quat_cast(glm::mat3(r, glm::cross(f, r), f)));
}

}  // namespace

TweenHandle& Tween::Start(SceneObject& owner, float seconds, TweenHandle::StartFn start,
                          TweenHandle::ApplyFn apply) {
  TweenSystem* system = owner.GetScene().System<TweenSystem>();
  if (!system) {
    static bool told = false;
    if (!told) Log::Error("tween ignored: the scene has no TweenSystem");
    told = true;
    // A handle that never runs, so the caller's chained options have somewhere to go.
    static TweenHandle idle;
    // The idle handle is shared by all such calls, so it is reset to drop options and callbacks
    // chained by an earlier caller.
    idle = TweenHandle();
    return idle;
  }
  return system->Add(TweenHandle(ObjectRef(&owner), seconds, std::move(start), std::move(apply)));
}

TweenHandle& Tween::Move(SceneObject& obj, glm::vec3 target, float seconds) {
  // The start and apply closures are stored separately, so the value one writes and the other
  // reads has to live in shared ownership. A plain captured copy would leave the apply side at its
  // initial value.
  auto from = std::make_shared<glm::vec3>();
  SceneObject* o = &obj;
  return Start(
      obj, seconds, [o, from] { *from = o->Position(); },
      [o, from, target](float t) { o->SetPosition(Lerp(*from, target, t)); });
}

TweenHandle& Tween::MoveLocal(SceneObject& obj, glm::vec3 target, float seconds) {
  auto from = std::make_shared<glm::vec3>();
  SceneObject* o = &obj;
  return Start(
      obj, seconds, [o, from] { *from = o->LocalPosition(); },
      [o, from, target](float t) { o->SetLocalPosition(Lerp(*from, target, t)); });
}

TweenHandle& Tween::Scale(SceneObject& obj, glm::vec3 target, float seconds) {
  auto from = std::make_shared<glm::vec3>();
  SceneObject* o = &obj;
  return Start(
      obj, seconds, [o, from] { *from = o->LocalScale(); },
      [o, from, target](float t) { o->SetLocalScale(Lerp(*from, target, t)); });
}

// Both end rotations are fixed when the tween starts, after the delay. If the object moves while
// turning, the goal is not recomputed.
TweenHandle& Tween::LookAt(SceneObject& obj, glm::vec3 point, float seconds) {
  struct Turn {
    glm::quat from{1, 0, 0, 0};
    glm::quat to{1, 0, 0, 0};
  };
  auto turn = std::make_shared<Turn>();
  SceneObject* o = &obj;
  return Start(
      obj, seconds,
      [o, turn, point] {
        turn->from = o->Rotation();
        turn->to = LookRotation(o->Position(), point, turn->from);
      },
      [o, turn](float t) {
        // The stored goal is used at the end because slerp may miss it by a rounding step.
        o->SetRotation(t >= 1.0f ? turn->to : glm::slerp(turn->from, turn->to, t));
      });
}

TweenHandle& Tween::MoveAnchored(UiRect& rect, glm::vec2 target, float seconds) {
  auto from = std::make_shared<glm::vec2>();
  UiRect* r = &rect;
  return Start(
      rect.Object(), seconds, [r, from] { *from = r->AnchoredPosition(); },
      [r, from, target](float t) { r->SetAnchoredPosition(Lerp(*from, target, t)); });
}

TweenHandle& Tween::MoveAnchoredY(UiRect& rect, float y, float seconds) {
  auto from = std::make_shared<float>();
  UiRect* r = &rect;
  return Start(
      rect.Object(), seconds, [r, from] { *from = r->AnchoredPosition().y; },
      [r, from, y](float t) {
        glm::vec2 p = r->AnchoredPosition();  // x stays whatever others make it meanwhile
        p.y = Lerp(*from, y, t);
        r->SetAnchoredPosition(p);
      });
}

TweenHandle& Tween::Fade(UiGroup& group, float alpha, float seconds) {
  auto from = std::make_shared<float>();
  UiGroup* g = &group;
  return Start(
      group.Object(), seconds, [g, from] { *from = g->Alpha(); },
      [g, from, alpha](float t) { g->SetAlpha(Lerp(*from, alpha, t)); });
}

TweenHandle& Tween::Value(SceneObject& owner, float from, float to, float seconds,
                          std::function<void(float)> set) {
  // The start value is already given, so there is no start closure; an empty `set` leaves a tween
  // that merely takes time.
  return Start(owner, seconds, nullptr, [from, to, set = std::move(set)](float t) {
    if (set) set(Lerp(from, to, t));
  });
}

void Tween::Stop(SceneObject& obj) {
  if (TweenSystem* system = obj.GetScene().System<TweenSystem>()) system->Stop(obj);
}

bool Tween::IsTweening(const SceneObject& obj) {
  const TweenSystem* system = obj.GetScene().System<TweenSystem>();
  // A scene without a TweenSystem cannot have running tweens, so the answer is false rather than
  // an error.
  return system && system->IsTweening(obj);
}

}  // namespace tl
