#include "game/chopping/CharacterAction.h"

#include <algorithm>

#include "game/chopping/AnimNames.h"
#include "game/core/SceneTags.h"
#include "platform/core/Camera.h"
#include "platform/core/Scene.h"
#include "platform/input/AxisNames.h"
#include "platform/tween/Tween.h"

namespace game {

namespace {
float Lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }
}  // namespace

void CharacterAction::OnEnable() {
  CanDoAction = false;
  IsTreeNear = false;
}

bool CharacterAction::Moving() const {
  const tl::Input* input = GetScene().System<tl::Input>();
  return input &&
         (input->GetAxis(tl::axes::kHorizontal) != 0 || input->GetAxis(tl::axes::kVertical) != 0);
}

tl::SceneObject* CharacterAction::Model() const { return Object().Child(0); }

void CharacterAction::OnFrame() {
  if (IsFlyMoodOn)
    FlyStep();
  else
    GroundStep();
}

void CharacterAction::FlyStep() {
  tl::SceneObject& self = Object();
  if (animator) {
    animator->SetFloat(anim::kRunType, 2);
    animator->SetFloat(anim::kSpeed, 1);
  }
  tl::Input* input = GetScene().System<tl::Input>();
  tl::Camera* cam = GetScene().MainCamera();
  if (input && cam && input->TouchCount() > 0) {
    theTouch = input->GetTouch(0);
    const glm::vec3 screen(theTouch.position, 0);
    if (theTouch.phase == tl::TouchPhase::Began) {
      lastPos = cam->ScreenToViewportPoint(screen);
      currentSwipeValue = self.Position().x;
    }
    if (theTouch.phase == tl::TouchPhase::Began || theTouch.phase == tl::TouchPhase::Moved ||
        theTouch.phase == tl::TouchPhase::Stationary) {
      const glm::vec3 v = cam->ScreenToViewportPoint(screen);
      const float candidate = currentSwipeValue + (v.x - lastPos.x) * 10 * 1.2f;
      // A swipe that would reach the edge is ignored for this frame, not clamped.
      if (candidate > -5 && candidate < 5) currentSwipeValue = candidate;
      lastPos = v;
    }
  }
  const float dt = GetTime().delta;
  glm::vec3 p = self.Position();
  const float t = 10 * dt;
  p.x = Lerp(p.x, currentSwipeValue, t);
  p.y = Lerp(p.y, FlyYPos, t);
  self.SetPosition(p);
  self.SetPosition(p + glm::vec3(0, 0, flySpeed * dt));
  if (tl::SceneObject* model = Model())
    model->SetLocalEulerAngles({0, -self.LocalEulerAngles().y, 0});
}

void CharacterAction::GroundStep() {
  tl::SceneObject& self = Object();
  glm::vec3 p = self.Position();
  p.y = Lerp(p.y, 0, 10 * GetTime().delta);
  self.SetPosition(p);

  // The spin restarts its animation every frame, so it ends the way a swing ends only here,
  // in the first frame after it: its animation switched the hit box on at every restart (the
  // saw keeps it for its own cutting), and a swing it cut short never cleared IsTreeNear, which
  // would keep the next tree from arming a chop.
  if (spunLastFrame_ && !IsSpinOn) {
    if (AxeColider && !IsElectricSawOn) AxeColider->SetEnabled(false);
    IsTreeNear = false;
  }
  spunLastFrame_ = IsSpinOn;

  const bool moving = Moving();
  if (moving) {
    IsTreeNear = false;
    // The saw keeps the hit box on without a break: switching it off and on would begin a
    // new contact, and an ordinary hit, at every physics step instead of grinding.
    if (AxeColider) AxeColider->SetEnabled(IsElectricSawOn);
    if (animator) animator->SetFloat(anim::kRunType, IsElectricSawOn ? 1 : 0);
  }
  if (CanDoAction && !moving) {
    PerformAction();
    CanDoAction = false;
    return;
  }
  if (IsSpinOn) {
    PerformAction();
    CanDoAction = false;
    return;
  }
  if (!IsTreeNear && CanBeIdle) {
    if (animator) {
      animator->SetBool(anim::kIsSpin, false);
      animator->SetTrigger("Idle");
    }
    CanBeIdle = false;
  }
}

void CharacterAction::PerformAction() {
  if (!animator) return;
  if (IsSpinOn) {
    animator->SetBool(anim::kIsSpin, true);
    animator->Play("Spin", 0, 0);
  } else if (IsElectricSawOn) {
    animator->SetTrigger("Idle");
  } else {
    animator->SetFloat(anim::kCutSpeed, CutSpeed);
    animator->Play("Action", 0, 0);
  }
}

void CharacterAction::OnTriggerLast(const tl::Contact& c) {
  if (!c.other || !c.CompareTag(tags::kTree) || Moving()) return;
  if (!IsTreeNear) {
    IsTreeNear = true;
    CanDoAction = true;
    CanBeIdle = true;
  }
  if (IsSpinOn || IsFlyMoodOn) return;
  targetLook = c.other->Position();
  tl::SceneObject* model = Model();
  if (!model) return;
  tl::Tween::Stop(*model);
  tl::Tween::LookAt(*model, {targetLook.x, model->Position().y, targetLook.z}, 0.5f);
}

}  // namespace game
