/*
 * Each frame, reads the motor's local direction and writes its length and two parts to the
 * animator's named floats.
 */
#include "platform/character/MotionFeeder.h"

#include <glm/glm.hpp>

#include "platform/anim/Animator.h"
#include "platform/character/TwinStickMotor.h"
#include "platform/core/SceneObject.h"

namespace tl {

void MotionFeeder::OnFrame() {
  // Looked up again each frame until found, so a component added later still gets used.
  if (!animator) animator = Object().Get<Animator>();
  if (!motor) motor = Object().Get<TwinStickMotor>();
  if (!animator || !motor) return;

  const glm::vec2 local = motor->LocalDirection();
  Animator& anim = *animator;
  if (!speedFloat.empty()) anim.SetFloat(speedFloat, glm::length(local));
  if (!verticalFloat.empty()) anim.SetFloat(verticalFloat, local.y);
  if (!horizontalFloat.empty()) anim.SetFloat(horizontalFloat, local.x);
}

}  // namespace tl
