#pragma once
#include <string>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"
#include "platform/input/AxisNames.h"

namespace tl {

// Walks and turns its object under a move stick and an aim stick read against a camera's view.
// The per-frame step reads the sticks; the physics step turns the facing toward the aim stick
// (else the move stick) at up to `turnSpeed` degrees a second scaled by the tilt, and moves at a
// speed that depends on the angle between the move direction and the facing. Moves go through
// the CharacterController on the object, else its RigidBody, else the transform.
class TwinStickMotor : public Cloneable<TwinStickMotor> {
 public:
  std::string moveHorizontalAxis = axes::kHorizontal;  // empty reads as 0
  std::string moveVerticalAxis = axes::kVertical;
  std::string aimHorizontalAxis = "Horizontal2";
  std::string aimVerticalAxis = "Vertical2";
  ObjectRef cameraTransform;    // sticks are read against its right/forward; unset: world axes
  float forwardSpeed = 10;      // units per second along the facing
  float sidewaysSpeed = 6;      // at right angles to the facing
  float backwardSpeed = 4;      // against the facing
  float turnSpeed = 720;        // degrees per second at full tilt
  float orientationOffset = 0;  // degrees added to the facing when the body is turned
  glm::vec3 gravity{0, -2, 0};  // displacement per second added to every move

  // The move direction relative to the facing, times the move tilt: (sideways, forward).
  glm::vec2 LocalDirection() const { return local_; }
  float FacingAngle() const { return facing_; }  // degrees about up, 0 along +Z, 90 along +X
  float MoveAngle() const { return moveAngle_; }

  void OnEnable() override;
  void OnFrame() override;
  void OnPhysicsStep() override;
  const char* TypeName() const override { return "TwinStickMotor"; }

 private:
  struct Stick {
    float angle = 0;  // degrees
    float tilt = 0;   // 0..1
  };
  Stick ReadStick(const std::string& horizontal, const std::string& vertical) const;
  void Turn(float yawDegrees);

  Stick move_;
  Stick aim_;
  float facing_ = 0;
  float moveAngle_ = 0;
  float moveTilt_ = 0;
  glm::vec2 local_{0};
};

}  // namespace tl
