/*
 * Checks how an animator's channels move child objects. Curves of the playing state give channel
 * values, and the controller's bindings apply them to an object found by its path, relative to the
 * pose it was built in. The fixture builds one clip, "Lift", and an empty "Rest", so each expected
 * pose follows from the clip time and the arm's bind pose. The tests also cover blending, copies
 * of templates and of running animators, and a path that leads nowhere.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

using namespace tl;

namespace {

constexpr float kDt = 1.0f / 60.0f;

class AnimatorPoseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    Log::Clear();
    scene.AddSystem<AnimationSystem>();
    controller = std::make_shared<AnimatorController>();
    // With no blend a state's pose applies in full from its first step; the crossfade test sets
    // its own time.
    controller->crossfade = 0;
    controller->AddState("Rest", 1.0f, true);
    AnimState& lift = controller->AddState("Lift", 1.0f);
    lift.Curve("arm.x").AddKey(0, 0).AddKey(1, 90);
    lift.Curve("arm.up").AddKey(0, 0).AddKey(1, 2);
    lift.Curve("arm.size").AddKey(0, 1).AddKey(1, 3);
    controller->Bind("arm.x", "Body/ArmR", AnimProperty::EulerX);
    controller->Bind("arm.up", "Body/ArmR", AnimProperty::PositionY);
    controller->Bind("arm.size", "Body/ArmR", AnimProperty::Scale);
  }
  // A model with Body/ArmR under it; the arm's bind pose is turned and placed off the origin.
  SceneObject* MakeModel(SceneObject* root) {
    SceneObject* body = scene.CreateObject("Body", root);
    // Overwritten by each call, so a test that needs an earlier arm must save the pointer first.
    arm = scene.CreateObject("ArmR", body);
    arm->SetLocalEulerAngles({0, 30, 0});
    arm->SetLocalPosition({0.5f, 1, 0});
    arm->SetLocalScale(glm::vec3(2));
    Animator* a = root->Add<Animator>();
    a->controller = controller;
    return root;
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) scene.Step(kDt);
  }

  Scene scene;
  std::shared_ptr<AnimatorController> controller;
  SceneObject* arm = nullptr;
};

}  // namespace

TEST_F(AnimatorPoseTest, BindingsDriveTheChildFromItsBindPose) {
  SceneObject* model = MakeModel(scene.CreateObject("Model"));
  Animator* a = model->Get<Animator>();
  a->Play("Lift");
  Steps(30);  // half way
  EXPECT_NEAR(a->Channel("arm.x"), 45, 1e-3);
  const glm::vec3 e = arm->LocalEulerAngles();
  EXPECT_NEAR(e.x, 45, 1e-2);
  EXPECT_NEAR(e.y, 30, 1e-2);  // an axis no channel drives keeps its bind angle
  // Position channels add to the bind pose and scale channels multiply it: half way, arm.up is 1
  // on a bind height of 1, and arm.size is 2 on a bind scale of 2.
  EXPECT_NEAR(arm->LocalPosition().y, 2, 1e-4);
  EXPECT_NEAR(arm->LocalPosition().x, 0.5f, 1e-6);
  EXPECT_NEAR(arm->LocalScale().x, 2 * 2, 1e-4);

  a->Play("Rest");  // moves none of the channels: they fall back to their rests
  Steps(1);
  EXPECT_EQ(a->Channel("arm.x"), 0);
  // A scale channel rests at 1, not 0, because it is a factor: resting leaves the bind scale as it
  // was.
  EXPECT_EQ(a->Channel("arm.size"), 1);
  EXPECT_NEAR(arm->LocalEulerAngles().x, 0, 1e-3);
  EXPECT_NEAR(arm->LocalPosition().y, 1, 1e-6);
  EXPECT_NEAR(arm->LocalScale().z, 2, 1e-6);
}

TEST_F(AnimatorPoseTest, CrossfadeBlendsFromThePoseItLeaves) {
  controller->crossfade = 0.1f;
  SceneObject* model = MakeModel(scene.CreateObject("Model"));
  Animator* a = model->Get<Animator>();
  // Starts half way through the 1 s clip. Six frames then take it to 0.6 s, where arm.x is 54
  // degrees.
  a->Play("Lift", 0, 0.5f);
  Steps(6);  // faded in from the rest pose: now fully the clip's
  const float lifted = a->Channel("arm.x");
  EXPECT_NEAR(lifted, 45 + 6 * 1.5f, 1e-2);
  a->Play("Rest");
  Steps(3);  // half of the 0.1 s blend
  // Half of the pose at the moment of leaving, 27 of 54 degrees. The clip that was left does not
  // run on during the blend, or this would come out higher.
  EXPECT_NEAR(a->Channel("arm.x"), lifted / 2, 0.05);
  Steps(3);
  EXPECT_NEAR(a->Channel("arm.x"), 0, 1e-3);
}

TEST_F(AnimatorPoseTest, CopyOfATemplateDrivesItsOwnChildren) {
  SceneObject* original = MakeModel(scene.CreateTemplate("ModelTemplate"));
  SceneObject* templateArm = arm;
  scene.Begin();
  SceneObject* copy = scene.Instantiate(*original, glm::vec3(0), glm::quat(1, 0, 0, 0));
  copy->Get<Animator>()->Play("Lift");
  Steps(60);
  SceneObject* copyArm = copy->FindChild("Body")->FindChild("ArmR");
  ASSERT_NE(copyArm, templateArm);
  EXPECT_NEAR(copyArm->LocalEulerAngles().x, 90, 1e-2);
  EXPECT_NEAR(templateArm->LocalEulerAngles().x, 0, 1e-3);

  // A copy of a running animator keeps driving the copy, from the original's bind pose.
  SceneObject* second = scene.Instantiate(*copy, glm::vec3(0), glm::quat(1, 0, 0, 0));
  // The arm stood at 90 degrees when it was copied. Returning to 0 shows that the copy took over
  // the bind pose and did not adopt the current pose as a new one.
  second->Get<Animator>()->Play("Rest");
  Steps(1);
  EXPECT_NEAR(second->FindChild("Body")->FindChild("ArmR")->LocalEulerAngles().x, 0, 1e-3);
  EXPECT_NEAR(copyArm->LocalEulerAngles().x, 90, 1e-2);
}

TEST_F(AnimatorPoseTest, MissingBindingPathIsLoggedAndSkipped) {
  // A second binding on a channel that already drives the arm: the bad one must neither stop the
  // good one nor log again on each of the 60 steps.
  controller->Bind("arm.x", "Body/Nowhere", AnimProperty::EulerZ);
  SceneObject* model = MakeModel(scene.CreateObject("Model"));
  model->Get<Animator>()->Play("Lift");
  Steps(60);
  EXPECT_NEAR(arm->LocalEulerAngles().x, 90, 1e-2);
  int errors = 0;
  for (const std::string& line : Log::All())
    if (line.find("Body/Nowhere") != std::string::npos) ++errors;
  EXPECT_EQ(errors, 1);
}
