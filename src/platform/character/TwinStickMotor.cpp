/*
 * Turns two sticks into movement and facing in two stages. OnFrame samples the sticks into move_
 * and aim_ as a world yaw and a tilt; OnPhysicsStep uses the latest samples to turn facing_, work
 * out local_ and move the body. Several physics steps may therefore share one reading. OnEnable
 * resets this state from the body's present direction.
 */
#include "platform/character/TwinStickMotor.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/RigidBody.h"

namespace tl {

namespace {

constexpr glm::vec3 kUp{0, 1, 0};
// Compared with a squared length, so it stands for a deflection of 0.001.
constexpr float kMinStickSquared = 0.000001f;
constexpr float kMinWorldLength = 0.0001f;
constexpr float kTiltThreshold = 0.01f;

// Flattened onto the ground and normalised; zero when it points straight up or down.
glm::vec3 Ground(glm::vec3 v) {
  v.y = 0;
  const float len = glm::length(v);
  return len < 1e-6f ? glm::vec3(0) : v / len;
}

// Into (-180, 180].
float Wrap(float degrees) {
  // fmod keeps the sign and stays within 360 either way, so one shift is enough.
  float a = std::fmod(degrees, 360.0f);
  if (a <= -180) a += 360;
  if (a > 180) a -= 360;
  return a;
}

// From 170 toward -170 the difference wraps to 20, so a step of 12 goes through 180 to 182, which
// wraps to -178. Within one step it lands exactly on the target and cannot overshoot.
float TurnToward(float current, float target, float maxStep) {
  const float diff = Wrap(target - current);  // the shorter way round
  if (std::fabs(diff) <= maxStep) return Wrap(target);
  return Wrap(current + (diff > 0 ? maxStep : -maxStep));
}

// The inverse of YawRotation: turning +Z by this angle gives the ground direction of `dir`.
float YawOf(const glm::vec3& dir) { return glm::degrees(std::atan2(dir.x, dir.z)); }

glm::quat YawRotation(float degrees) { return glm::angleAxis(glm::radians(degrees), kUp); }

}  // namespace

TwinStickMotor::Stick TwinStickMotor::ReadStick(const std::string& horizontal,
                                                const std::string& vertical) const {
  const Input* input = GetScene().System<Input>();
  if (!input) return {};
  const float sx = input->GetAxis(horizontal);
  const float sy = input->GetAxis(vertical);
  if (sx * sx + sy * sy < kMinStickSquared) return {};

  glm::vec3 right(1, 0, 0), forward(0, 0, 1);
  if (const SceneObject* cam = cameraTransform.Get()) {
    // With the camera looking straight down, its flattened forward is zero, so the vertical axis
    // adds nothing and a purely vertical push reads as no stick.
    right = Ground(cam->Right());
    forward = Ground(cam->Forward());
  }
  const glm::vec3 world = sx * right + sy * forward;
  const float len = glm::length(world);
  if (len < kMinWorldLength) return {};
  // A full diagonal (1, 1) has length 1.41; the cap keeps it from being faster than a straight
  // push.
  return {YawOf(world), std::min(len, 1.0f)};
}

void TwinStickMotor::OnEnable() {
  // Pick up wherever the body was left facing (at the start, and after something else moved
  // it), and forget sticks read before the motor was switched off.
  const glm::vec3 forward = Ground(Object().Forward());
  facing_ = forward == glm::vec3(0) ? 0.0f : YawOf(forward);
  moveAngle_ = facing_;
  moveTilt_ = 0;
  move_ = {};
  aim_ = {};
  local_ = glm::vec2(0);
  Turn(facing_);
}

void TwinStickMotor::OnFrame() {
  if (!GetScene().System<Input>()) {
    // Shared by all motors, so the error is logged once per run and not every frame.
    static bool reported = false;
    if (!reported) {
      reported = true;
      Log::Error("TwinStickMotor: the scene has no Input system; the sticks read 0");
    }
  }
  move_ = ReadStick(moveHorizontalAxis, moveVerticalAxis);
  aim_ = ReadStick(aimHorizontalAxis, aimVerticalAxis);
}

void TwinStickMotor::OnPhysicsStep() {
  const float dt = Time::kFixedStep;

  // The aim stick wins the facing; without it the body turns the way it walks.
  const Stick* steer = aim_.tilt > kTiltThreshold    ? &aim_
                       : move_.tilt > kTiltThreshold ? &move_
                                                     : nullptr;
  // Half tilt at 720 degrees a second turns at 360.
  if (steer) facing_ = TurnToward(facing_, steer->angle, steer->tilt * turnSpeed * dt);

  if (move_.tilt > kTiltThreshold) {
    // The angle is stored only while the stick is pushed, so MoveAngle keeps the last walking
    // direction after release.
    moveAngle_ = move_.angle;
    moveTilt_ = move_.tilt;
  } else {
    moveTilt_ = 0;
  }

  // Facing 0 and moving toward 90 gives (1, 0) at full tilt: pure sideways movement.
  const float rel = glm::radians(moveAngle_ - facing_);
  local_ = glm::vec2(std::sin(rel), std::cos(rel)) * moveTilt_;
  // Each part has its own speed. At 45 degrees and full tilt the defaults give 4.24 sideways and
  // 7.07 forward, about 8.2 in total.
  const glm::vec3 bodyVelocity(local_.x * sidewaysSpeed, 0,
                               local_.y * (local_.y >= 0 ? forwardSpeed : backwardSpeed));
  // The move follows the facing alone; orientationOffset turns the body but must not bend its
  // path.
  const glm::vec3 delta = YawRotation(facing_) * bodyVelocity * dt + gravity * dt;
  const glm::quat rotation = YawRotation(orientationOffset + facing_);

  SceneObject& body = Object();
  if (CharacterController* controller = body.Get<CharacterController>()) {
    controller->Move(delta);
    body.SetRotation(rotation);
  } else if (RigidBody* rigid = body.Get<RigidBody>()) {
    rigid->MovePosition(body.Position() + delta);
    rigid->MoveRotation(rotation);
  } else {
    body.SetPosition(body.Position() + delta);
    body.SetRotation(rotation);
  }
}

// Chooses the route in the same order as the physics step: a controller takes precedence over a
// rigid body, and then the transform is turned directly.
void TwinStickMotor::Turn(float yawDegrees) {
  SceneObject& body = Object();
  if (body.Get<CharacterController>() == nullptr)
    if (RigidBody* rigid = body.Get<RigidBody>()) {
      rigid->MoveRotation(YawRotation(yawDegrees));
      return;
    }
  body.SetRotation(YawRotation(yawDegrees));
}

}  // namespace tl
