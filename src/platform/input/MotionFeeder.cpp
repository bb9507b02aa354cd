/*
 * Each frame, copies the motor's local direction into the animator as float parameters: its length
 * as the speed, y as vertical and x as horizontal. An empty parameter name skips that value.
 */
#include "platform/input/MotionFeeder.h"

#include <glm/glm.hpp>

#include "platform/anim/Animator.h"
#include "platform/core/CloneMap.h"
#include "platform/core/SceneObject.h"
#include "platform/input/TwinStickMotor.h"

namespace tl {

void MotionFeeder::OnFrame() {
  // A null reference is looked up again every frame, so a component added later is still picked
  // up.
  if (!animator) animator = Object().Get<Animator>();
  if (!motor) motor = Object().Get<TwinStickMotor>();
  if (!animator || !motor) return;

  const glm::vec2 local = motor->LocalDirection();
  Animator& anim = *animator;
  if (!speedFloat.empty()) anim.SetFloat(speedFloat, glm::length(local));
  if (!verticalFloat.empty()) anim.SetFloat(verticalFloat, local.y);
  if (!horizontalFloat.empty()) anim.SetFloat(horizontalFloat, local.x);
}

void MotionFeeder::RemapRefs(const CloneMap& map) {
  map.Fix(animator);
  map.Fix(motor);
}

}  // namespace tl
