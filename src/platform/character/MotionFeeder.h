#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"
#include "platform/input/AxisNames.h"

namespace tl {

class Animator;
class TwinStickMotor;

// Copies a TwinStickMotor's movement into an Animator every frame: the forward and sideways
// parts of its local direction and their length. Parameters with an empty name are skipped.
class MotionFeeder : public Cloneable<MotionFeeder> {
 public:
  Ref<Animator> animator;     // unset: the Animator on this object
  Ref<TwinStickMotor> motor;  // unset: the TwinStickMotor on this object
  std::string verticalFloat = axes::kVertical;
  std::string horizontalFloat = axes::kHorizontal;
  std::string speedFloat = "Speed";

  void OnFrame() override;
  const char* TypeName() const override { return "MotionFeeder"; }
};

}  // namespace tl
