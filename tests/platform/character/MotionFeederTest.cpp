/*
 * Checks that the motor's movement relative to its facing reaches the animator's float parameters.
 * Scripted stick axes pass through the input system to the motor, and the feeder writes the result
 * under its configured parameter names. One test leaves the feeder to find motor and animator on
 * its own object; the other hands it both from elsewhere and changes the names.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include <glm/gtc/quaternion.hpp>

#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/character/MotionFeeder.h"
#include "platform/character/TwinStickMotor.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"

using namespace tl;

namespace {

std::shared_ptr<AnimatorController> Controller() {
  auto c = std::make_shared<AnimatorController>();
  c->AddFloat("Speed");
  c->AddFloat("Vertical");
  c->AddFloat("Horizontal");
  c->AddFloat("Forward");
  c->AddState("Idle", 1, true);
  return c;
}

class MotionFeederTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::SetEcho(false); }
  // Input is begun before the scene steps, and the step is exactly one fixed step long, so frames
  // and motor steps stay one to one.
  void Frame() {
    input->BeginFrame();
    scene.Step(Time::kFixedStep);
  }
  void Move(glm::vec2 move, glm::vec2 aim) {
    input->ScriptSetAxis("Horizontal", move.x);
    input->ScriptSetAxis("Vertical", move.y);
    input->ScriptSetAxis("Horizontal2", aim.x);
    input->ScriptSetAxis("Vertical2", aim.y);
    // One frame reads the sticks, the next steps the motor, the feeder copies it that frame.
    Frame();
    Frame();
  }
  Scene scene;
  // Must stay declared after scene: members are initialised in order, and this initialiser calls
  // into it.
  Input* input = scene.AddSystem<Input>();
};

}  // namespace

TEST_F(MotionFeederTest, WritesTheMotorsLocalDirectionToTheAnimatorOnItsObject) {
  SceneObject* body = scene.CreateObject("player");
  body->Add<TwinStickMotor>();
  Animator* anim = body->Add<Animator>();
  anim->controller = Controller();
  body->Add<MotionFeeder>();
  scene.Begin();

  struct Case {
    glm::vec2 move, aim;
    float speed, vertical, horizontal;
  };
  const Case cases[] = {
      {{0, 1}, {0, 1}, 1, 1, 0},             // ahead
      {{1, 0}, {0, 1}, 1, 0, 1},             // to the right of the facing
      {{0, -0.5f}, {0, 1}, 0.5f, -0.5f, 0},  // half back
      {{0, 0}, {0, 1}, 0, 0, 0},             // still
  };
  // All cases share one scene, so parameters carry over from case to case. The last one therefore
  // shows that speed falls from 0.5 back to 0 when the stick is released.
  for (const Case& c : cases) {
    Move(c.move, c.aim);
    EXPECT_NEAR(anim->GetFloat("Speed"), c.speed, 1e-5f);
    EXPECT_NEAR(anim->GetFloat("Vertical"), c.vertical, 1e-5f);
    EXPECT_NEAR(anim->GetFloat("Horizontal"), c.horizontal, 1e-5f);
  }
}

TEST_F(MotionFeederTest, UsesTheAnimatorItIsGivenAndSkipsEmptyNames) {
  SceneObject* body = scene.CreateObject("player");
  TwinStickMotor* motor = body->Add<TwinStickMotor>();
  SceneObject* model = scene.CreateObject("model", body);
  Animator* anim = model->Add<Animator>();
  anim->controller = Controller();
  SceneObject* feederObject = scene.CreateObject("feeder");
  MotionFeeder* feeder = feederObject->Add<MotionFeeder>();
  // The feeder's own object has neither component, so values can arrive only through these two
  // pointers.
  feeder->animator = anim;
  feeder->motor = motor;
  feeder->verticalFloat = "Forward";
  feeder->horizontalFloat = "";
  scene.Begin();
  // A value the sticks cannot produce here, so finding it again later shows that the empty name
  // caused no write.
  anim->SetFloat("Horizontal", 7);

  Move({1, 1}, {0, 1});  // 45 degrees right of the facing at full tilt
  // The stick (1, 1) has length 1.414 and is clamped to 1, which leaves sqrt(0.5), about 0.707, on
  // each axis.
  const float h = std::sqrt(0.5f);
  EXPECT_NEAR(anim->GetFloat("Speed"), 1, 1e-5f);
  EXPECT_NEAR(anim->GetFloat("Forward"), h, 1e-5f);
  // The vertical value now goes to "Forward", so the default name must receive nothing.
  EXPECT_FLOAT_EQ(anim->GetFloat("Vertical"), 0);
  EXPECT_FLOAT_EQ(anim->GetFloat("Horizontal"), 7);  // untouched
}
