#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "platform/character/TwinStickMotor.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

using namespace tl;

namespace {

glm::quat Yaw(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)); }

float YawOf(const SceneObject& o) {
  const glm::vec3 f = o.Forward();
  return glm::degrees(std::atan2(f.x, f.z));
}

// Angles compared the short way round.
float AngleGap(float a, float b) {
  float d = std::fmod(a - b + 540.0f, 360.0f) - 180.0f;
  return std::fabs(d);
}

// A scene with input and one motor-driven body; tables make a fresh one per case.
struct Rig {
  TwinStickMotor* Body(float yaw) {
    body = scene.CreateObject("body");
    body->SetRotation(Yaw(yaw));
    return body->Add<TwinStickMotor>();
  }
  // One frame of exactly one fixed step, so N frames are N physics steps.
  void Frame() {
    input->BeginFrame();
    scene.Step(Time::kFixedStep);
  }
  // Sets the sticks and runs the frame that reads them (its physics step ran before).
  void Sticks(glm::vec2 move, glm::vec2 aim = {0, 0}) {
    input->ScriptSetAxis("Horizontal", move.x);
    input->ScriptSetAxis("Vertical", move.y);
    input->ScriptSetAxis("Horizontal2", aim.x);
    input->ScriptSetAxis("Vertical2", aim.y);
    Frame();
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }

  Scene scene;
  Input* input = scene.AddSystem<Input>();
  SceneObject* body = nullptr;
};

class TwinStickMotorTest : public ::testing::Test, protected Rig {
 protected:
  void SetUp() override { Log::SetEcho(false); }
};

}  // namespace

TEST_F(TwinStickMotorTest, SpeedDependsOnTheAngleBetweenMoveAndFacing) {
  struct Case {
    const char* what;
    float yaw;  // the body's facing at the start
    glm::vec2 move, aim;
    glm::vec3 perSecond;  // displacement over one second, gravity sink included
  };
  const float h = std::sqrt(0.5f);
  const std::vector<Case> cases = {
      {"full tilt along the facing", 0, {0, 1}, {0, 0}, {0, -2, 10}},
      {"half tilt along the facing", 0, {0, 0.5f}, {0, 0}, {0, -2, 5}},
      {"along a facing of 90", 90, {1, 0}, {0, 0}, {10, -2, 0}},
      {"diagonal stick clamps to tilt 1", 45, {1, 1}, {0, 0}, {10 * h, -2, 10 * h}},
      {"at right angles, aim holds the facing", 0, {1, 0}, {0, 1}, {6, -2, 0}},
      {"straight back, aim holds the facing", 0, {0, -1}, {0, 1}, {0, -2, -4}},
      {"no stick: only the sink", 0, {0, 0}, {0, 0}, {0, -2, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Rig rig;
    TwinStickMotor* motor = rig.Body(c.yaw);
    rig.Sticks(c.move, c.aim);
    const glm::vec3 start = rig.body->Position();
    rig.Steps(50);  // 50 fixed steps of 0.02 s
    const glm::vec3 moved = rig.body->Position() - start;
    EXPECT_NEAR(moved.x, c.perSecond.x, 1e-3f);
    EXPECT_NEAR(moved.y, c.perSecond.y, 1e-3f);
    EXPECT_NEAR(moved.z, c.perSecond.z, 1e-3f);
    EXPECT_NEAR(AngleGap(motor->FacingAngle(), c.yaw), 0, 1e-3f);
  }
}

TEST_F(TwinStickMotorTest, TurnsTowardTheStickAtTurnSpeedTimesTilt) {
  struct Case {
    const char* what;
    float yaw;
    glm::vec2 move, aim;
    int steps;
    float facing;
  };
  const float s170 = std::sin(glm::radians(-170.0f)), c170 = std::cos(glm::radians(-170.0f));
  const std::vector<Case> cases = {
      {"14.4 degrees a step at full tilt", 0, {1, 0}, {0, 0}, 1, 14.4f},
      {"not yet at 90 after 0.12 s", 0, {1, 0}, {0, 0}, 6, 86.4f},
      {"a quarter turn takes 0.125 s", 0, {1, 0}, {0, 0}, 7, 90},
      {"and stays there", 0, {1, 0}, {0, 0}, 20, 90},
      {"half tilt turns half as fast", 0, {0.5f, 0}, {0, 0}, 1, 7.2f},
      {"the shorter way, to the left", 0, {-1, 0}, {0, 0}, 1, -14.4f},
      {"the shorter way, across 180", 170, {s170, c170}, {0, 0}, 1, -175.6f},
      {"aim stick wins over move stick", 0, {1, 0}, {-1, 0}, 2, -28.8f},
      {"tilt 0.01 does not turn", 0, {0.01f, 0}, {0, 0}, 10, 0},
      {"just over 0.01 turns", 0, {0.02f, 0}, {0, 0}, 10, 2.88f},
      {"below a thousandth reads as no stick", 0, {0.0009f, 0}, {0.0009f, 0}, 10, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Rig rig;
    TwinStickMotor* motor = rig.Body(c.yaw);
    rig.Sticks(c.move, c.aim);
    rig.Steps(c.steps);
    EXPECT_NEAR(AngleGap(motor->FacingAngle(), c.facing), 0, 1e-3f);
    EXPECT_NEAR(AngleGap(YawOf(*rig.body), c.facing), 0, 1e-3f);
  }
}

TEST_F(TwinStickMotorTest, SmallTiltMovesNothingAndLeavesTheMoveAngle) {
  TwinStickMotor* motor = Body(0);
  Sticks({1, 0});
  Steps(1);
  EXPECT_NEAR(motor->MoveAngle(), 90, 1e-4f);
  Sticks({0, 0.01f});  // tilt 0.01: no new move direction, and no move tilt
  const glm::vec3 start = body->Position();
  Steps(10);
  EXPECT_NEAR(motor->MoveAngle(), 90, 1e-4f);
  EXPECT_EQ(motor->LocalDirection(), glm::vec2(0));
  const glm::vec3 moved = body->Position() - start;
  EXPECT_NEAR(moved.x, 0, 1e-5f);
  EXPECT_NEAR(moved.z, 0, 1e-5f);
  EXPECT_NEAR(moved.y, -0.4f, 1e-5f);  // the sink never stops
}

TEST_F(TwinStickMotorTest, SticksAreReadAgainstTheCameraOnTheGround) {
  TwinStickMotor* motor = Body(90);
  // A camera turned to look along +X and tilted down: forward on the ground is +X, right is -Z.
  SceneObject* cam = scene.CreateObject("camera");
  cam->SetRotation(Yaw(90) * glm::angleAxis(glm::radians(35.0f), glm::vec3(1, 0, 0)));
  motor->cameraTransform = cam;

  Sticks({0, 1});
  glm::vec3 start = body->Position();
  Steps(50);
  EXPECT_NEAR(glm::distance(body->Position() - start, glm::vec3(10, -2, 0)), 0, 1e-3f);

  Sticks({1, 0}, {0, 1});  // right of the view while aiming along it: sideways at 6
  start = body->Position();
  Steps(50);
  EXPECT_NEAR(glm::distance(body->Position() - start, glm::vec3(0, -2, -6)), 0, 1e-3f);
  EXPECT_NEAR(motor->LocalDirection().x, 1, 1e-5f);
  EXPECT_NEAR(motor->LocalDirection().y, 0, 1e-5f);
}

TEST_F(TwinStickMotorTest, OrientationOffsetTurnsTheBodyButNotTheWalk) {
  TwinStickMotor* motor = Body(0);
  motor->orientationOffset = 30;
  Sticks({0, 1});
  const glm::vec3 start = body->Position();
  Steps(50);
  EXPECT_NEAR(AngleGap(YawOf(*body), 30), 0, 1e-3f);
  EXPECT_NEAR(AngleGap(motor->FacingAngle(), 0), 0, 1e-3f);
  EXPECT_NEAR(glm::distance(body->Position() - start, glm::vec3(0, -2, 10)), 0, 1e-3f);
}

TEST_F(TwinStickMotorTest, EnablingTakesTheBodysCurrentForward) {
  TwinStickMotor* motor = Body(0);
  Sticks({1, 0});
  Steps(10);
  ASSERT_NEAR(motor->FacingAngle(), 90, 1e-3f);

  // Switched off, the body is turned by something else (pitched too), then switched on again.
  motor->SetEnabled(false);
  Sticks({0, 0});
  body->SetRotation(Yaw(-135) * glm::angleAxis(glm::radians(20.0f), glm::vec3(1, 0, 0)));
  motor->SetEnabled(true);
  EXPECT_NEAR(AngleGap(motor->FacingAngle(), -135), 0, 1e-3f);
  EXPECT_NEAR(AngleGap(motor->MoveAngle(), -135), 0, 1e-3f);
  EXPECT_NEAR(body->Up().y, 1, 1e-5f);  // turned upright about up
  EXPECT_NEAR(AngleGap(YawOf(*body), -135), 0, 1e-3f);

  // With no stick the facing is kept.
  Steps(10);
  EXPECT_NEAR(AngleGap(YawOf(*body), -135), 0, 1e-3f);
}

TEST_F(TwinStickMotorTest, MovesThroughTheCharacterControllerOrTheRigidBody) {
  enum class Kind { Controller, Kinematic };
  for (Kind kind : {Kind::Controller, Kind::Kinematic}) {
    SCOPED_TRACE(kind == Kind::Controller ? "controller" : "kinematic body");
    Scene fresh;
    Input* in = fresh.AddSystem<Input>();
    fresh.AddSystem<PhysicsWorld>();
    SceneObject* o = fresh.CreateObject("body");
    o->SetPosition({0, 5, 0});  // well above the ground plane, so the sink is not stopped
    if (kind == Kind::Controller) {
      o->Add<CharacterController>();
    } else {
      o->Add<BoxCollider>();
      o->Add<RigidBody>()->isKinematic = true;
    }
    o->Add<TwinStickMotor>();
    auto frame = [&] {
      in->BeginFrame();
      fresh.Step(Time::kFixedStep);
    };
    in->ScriptSetAxis("Horizontal", 1);  // a quarter turn first, then straight on
    frame();
    for (int i = 0; i < 57; ++i) frame();
    const glm::vec3 p = o->Position();
    EXPECT_NEAR(AngleGap(YawOf(*o), 90), 0, 1e-2f);
    EXPECT_GT(p.x, 9.0f);  // 0.125 s turning, then 10 u/s
    EXPECT_NEAR(p.y, 5 - 2 * 58 * Time::kFixedStep, 0.02f);
  }
}

TEST_F(TwinStickMotorTest, WallStopsAControllerDrivenBody) {
  scene.AddSystem<PhysicsWorld>();
  SceneObject* wall = scene.CreateObject("wall");
  wall->SetPosition({0, 1, 3});
  wall->Add<BoxCollider>()->size = {10, 2, 1};  // its near face at z 2.5
  Body(0);
  body->Add<CharacterController>();
  Sticks({0, 1});
  Steps(50);
  EXPECT_LT(body->Position().z, 2.1f);  // the capsule's radius 0.5 stops it short of 2.5
  EXPECT_GT(body->Position().z, 1.5f);
}
