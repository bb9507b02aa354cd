// The action controller and the swing's animation events: arming at a tree, the chop, the
// tool collider, the re-arm delay, and the model turning of the animation script.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/world/LoopTestKit.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"

namespace {

// A chop of 0.5 s whose events sit where the content puts them, a spin and an idle loop.
std::shared_ptr<tl::AnimatorController> SwingController() {
  auto c = std::make_shared<tl::AnimatorController>();
  c->AddFloat("Speed");
  c->AddFloat("RunType");
  c->AddFloat("CutSpeed");
  c->AddBool("IsSpin");
  c->AddTrigger("Idle");
  c->AddState("Idle", 1.0f, true);
  tl::AnimState& chop = c->AddState("Action", 0.5f, false);
  chop.AddEvent(0.2f, "ActionStarted").AddEvent(0.42f, "ActionCompleted");
  chop.AddTransition(tl::AnimTransition::To("Idle").AtEnd());
  c->AddState("Spin", 0.3f, false);
  // Spin has no transition of its own, so this trigger is the controller's one way out of it.
  c->AddAnyStateTransition(tl::AnimTransition::To("Idle").OnTrigger("Idle"));
  c->SetDefaultState("Idle");
  return c;
}

// Gives the MiniWorld's model an animator and adds one tagged tree beside the player. Touch()
// hands the tree to the action controller as a lasting contact without physics, so a test decides
// in which frame a contact happens. Stick() sets the axes, which take effect in the next Step().
struct Rig : looptest::MiniWorld {
  Rig() {
    animator = model->Add<tl::Animator>();
    animator->controller = SwingController();
    action->animator = animator;
    treeObject = scene.CreateObject("Tree");
    treeObject->SetTag("Tree");
    // The tree stands off the forward axis, so turning to face it differs visibly from looking
    // straight ahead.
    treeObject->SetPosition({1.5f, 0, 1});
    Begin();
    Step();
  }
  void Touch() { action->OnTriggerLast(From(treeObject)); }
  void Stick(float h, float v) {
    input->ScriptSetAxis("Horizontal", h);
    input->ScriptSetAxis("Vertical", v);
  }
  tl::Animator* animator = nullptr;
  tl::SceneObject* treeObject = nullptr;
};

TEST(CharacterAction, TouchingATreeWhileMovingNeverArms) {
  Rig w;
  w.Stick(0, 1);
  // The frame has to read the stick before the contact comes, or the controller would still count
  // as standing.
  w.Step();
  w.Touch();
  EXPECT_FALSE(w.action->IsTreeNear);
  EXPECT_FALSE(w.action->CanDoAction);
  w.Step(3);
  EXPECT_NE(w.animator->CurrentState(), "Action");
}

TEST(CharacterAction, StandingAtATreeArmsAndChopsAtTheNextFrameWithTheCutSpeed) {
  Rig w;
  w.action->CutSpeed = 2;
  // The contact only arms the controller; the swing itself begins in the following step, which
  // also uses up CanDoAction.
  w.Touch();
  EXPECT_TRUE(w.action->IsTreeNear);
  EXPECT_TRUE(w.action->CanDoAction);
  EXPECT_TRUE(w.action->CanBeIdle);
  EXPECT_EQ(w.action->targetLook, glm::vec3(1.5f, 0, 1));
  w.Step();
  EXPECT_EQ(w.animator->CurrentState(), "Action");
  EXPECT_FLOAT_EQ(w.animator->GetFloat("CutSpeed"), 2);
  EXPECT_FALSE(w.action->CanDoAction);

  // The model turns to face the tree over half a second.
  w.Step(40);
  const glm::vec3 f = w.model->Forward();
  const glm::vec3 toTree = glm::normalize(glm::vec3(1.5f, 0, 1));
  EXPECT_NEAR(f.x, toTree.x, 0.02f);
  EXPECT_NEAR(f.z, toTree.z, 0.02f);
}

TEST(CharacterAction, TheSwingSwitchesTheToolOnAndOffThenReopensTheController) {
  Rig w;
  w.Touch();
  bool wasOn = false;
  int offFrame = -1;
  for (int f = 0; f < 40 && offFrame < 0; ++f) {
    w.Step();
    if (w.toolBox->Enabled()) wasOn = true;
    // An off state counts only after the box has been on, because it is also off before the swing
    // reaches ActionStarted. The 40 frames, about 0.67 s, leave room for the whole 0.5 s chop.
    if (wasOn && !w.toolBox->Enabled()) offFrame = f;
  }
  ASSERT_TRUE(wasOn) << "ActionStarted switched the tool collider on";
  ASSERT_GE(offFrame, 0) << "ActionCompleted switched it off";
  EXPECT_TRUE(w.action->IsTreeNear) << "CutDelay runs 0.01 s later";
  // One frame of about 0.017 s is already longer than the 0.01 s delay.
  w.Step();
  EXPECT_FALSE(w.action->IsTreeNear);
  // No contact re-arms it: the idle is triggered once.
  w.Step();
  EXPECT_FALSE(w.action->CanBeIdle);
  EXPECT_FALSE(w.animator->GetBool("IsSpin"));
}

TEST(CharacterAction, CutDelayClearsTheTreeAHundredthOfASecondAfterTheSwingEnds) {
  Rig w;
  w.Touch();
  // The box is switched on by hand and the event called directly, so the delay is timed from a
  // known moment and not from the animation.
  w.toolBox->SetEnabled(true);
  w.animScript->ActionCompleted();
  EXPECT_FALSE(w.toolBox->Enabled());
  // Steps of 4 ms bracket the delay: 0.004 and 0.008 s are still short of 0.01 s, and 0.012 s is
  // past it.
  w.Step(1, 0.004f);
  EXPECT_TRUE(w.action->IsTreeNear);
  w.Step(1, 0.004f);
  EXPECT_TRUE(w.action->IsTreeNear);
  w.Step(1, 0.004f);
  EXPECT_FALSE(w.action->IsTreeNear);
}

TEST(CharacterAction, SharpeningPlaysTheSwingButNeverSwitchesTheToolOn) {
  Rig w;
  w.action->IsSharpning = true;
  w.animScript->ActionStarted();
  EXPECT_FALSE(w.toolBox->Enabled());
  w.Touch();
  for (int f = 0; f < 40; ++f) {
    w.Step();
    EXPECT_FALSE(w.toolBox->Enabled()) << f;
  }
  // The same call switches the tool on once the flag is cleared, which shows that the flag alone
  // held it back.
  w.action->IsSharpning = false;
  w.animScript->ActionStarted();
  EXPECT_TRUE(w.toolBox->Enabled());
}

TEST(CharacterAction, MovingCancelsTheSwingAndKeepsAPendingChopForTheNextStop) {
  Rig w;
  w.Touch();
  // Switched on by hand as if a swing were under way, so that the movement has something to switch
  // off.
  w.toolBox->SetEnabled(true);
  w.Stick(1, 0);
  w.Step();
  EXPECT_FALSE(w.action->IsTreeNear);
  EXPECT_FALSE(w.toolBox->Enabled());
  EXPECT_FLOAT_EQ(w.animator->GetFloat("RunType"), 0);
  EXPECT_TRUE(w.action->CanDoAction);
  EXPECT_NE(w.animator->CurrentState(), "Action");
  // No new contact is made here. The chop starts from the CanDoAction left over from the first
  // touch, although IsTreeNear was cleared by moving.
  w.Stick(0, 0);
  w.Step();
  EXPECT_EQ(w.animator->CurrentState(), "Action");
  EXPECT_FALSE(w.action->CanDoAction);
}

TEST(CharacterAction, TheSawCutsWhileRunningAndIdlesInsteadOfChopping) {
  Rig w;
  w.action->IsElectricSawOn = true;
  w.Stick(0, 1);
  w.Step();
  // No contact and no animation event came before this: running with the saw is enough to switch
  // the box on.
  EXPECT_TRUE(w.toolBox->Enabled());
  EXPECT_FLOAT_EQ(w.animator->GetFloat("RunType"), 1);
  w.Stick(0, 0);
  // This frame lets the controller see the released stick; a contact while it still counted as
  // moving would not arm it, and the check below would prove nothing about the saw.
  w.Step();
  w.Touch();
  w.Step();
  EXPECT_NE(w.animator->CurrentState(), "Action");
  EXPECT_EQ(w.animator->CurrentState(), "Idle");
}

TEST(CharacterAction, TheSpinPlaysEveryFrameEvenWhileMovingAndLooksAtNoTree) {
  Rig w;
  w.action->IsSpinOn = true;
  w.Stick(0, 1);
  for (int f = 0; f < 3; ++f) {
    w.Step();
    EXPECT_EQ(w.animator->CurrentState(), "Spin");
    EXPECT_TRUE(w.animator->GetBool("IsSpin"));
    // One frame is about 0.056 of the 0.3 s state. A spin that ran on instead of restarting would
    // pass 0.1 within these three frames.
    EXPECT_LT(w.animator->NormalizedTime(), 0.1f) << "played from its start";
  }
  w.Stick(0, 0);
  w.Touch();
  EXPECT_EQ(w.action->targetLook, glm::vec3(0)) << "no look at trees while spinning";
}

TEST(CharacterAction, FlightCarriesThePlayerForwardAtFlightHeight) {
  Rig w;
  w.player->SetPosition({2, 0, 0});
  w.player->SetLocalEulerAngles({0, 30, 0});
  w.action->flySpeed = 100;
  w.action->FlyYPos = 6;
  w.action->currentSwipeValue = -1;
  w.action->IsFlyMoodOn = true;
  w.Step(1, 0.1f);  // the lerp factor reaches 1: snaps to the target x and the height
  const glm::vec3 p = w.player->Position();
  EXPECT_FLOAT_EQ(p.x, -1);
  EXPECT_FLOAT_EQ(p.y, 6);
  // The flight moves along world z even though the player is yawed: 100 units a second x 0.1 s =
  // 10.
  EXPECT_FLOAT_EQ(p.z, 10);
  // The model's local yaw cancels the player's 30 degrees: 30 + 330 = 360.
  EXPECT_NEAR(w.model->LocalEulerAngles().y, 330, 1e-3f) << "the model faces +Z";
  EXPECT_FLOAT_EQ(w.animator->GetFloat("RunType"), 2);

  w.action->IsFlyMoodOn = false;
  w.Step(50);
  EXPECT_NEAR(w.player->Position().y, 0, 0.01f) << "lands after the flight";
}

TEST(PlayerAnimaterScript, TheSpinTurnsTheModel150DegreesEveryFrameAtAnyRate) {
  for (float dt : {1 / 60.0f, 1 / 30.0f}) {
    Rig w;
    w.action->IsSpinOn = true;
    w.Step(1, dt);
    // The turn goes downwards and wraps: 0 - 150 gives 210, then 210 - 150 gives 60. Both frame
    // lengths expect the same angles, so the turn must not be scaled by the frame time.
    EXPECT_NEAR(w.model->LocalEulerAngles().y, 210, 1e-2f);
    w.Step(1, dt);
    EXPECT_NEAR(w.model->LocalEulerAngles().y, 60, 1e-2f);
  }
}

TEST(PlayerAnimaterScript, RunningStraightensAYawOf300DownThrough150) {
  Rig w;
  w.model->SetLocalEulerAngles({0, 300, 0});
  w.Stick(0, 1);
  std::vector<float> yaws;
  for (int f = 0; f < 40; ++f) {
    w.Step();
    yaws.push_back(w.model->LocalEulerAngles().y);
  }
  // 300 loses a third and becomes 200. Taking the shorter way to 0 would climb through 360
  // instead, which the loop below rules out.
  EXPECT_NEAR(yaws[0], 200, 1e-2f) << "a third of the way at 60 frames per second";
  for (size_t i = 1; i < yaws.size(); ++i)
    EXPECT_LE(yaws[i], yaws[i - 1] + 1e-3f) << "never up through 360, frame " << i;
  EXPECT_LT(yaws.back(), 0.5f);

  // Standing still keeps the rotation.
  w.model->SetLocalEulerAngles({0, 300, 0});
  w.Stick(0, 0);
  w.Step(5);
  EXPECT_NEAR(w.model->LocalEulerAngles().y, 300, 1e-2f);
}

}  // namespace
