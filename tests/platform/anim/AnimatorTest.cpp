/*
 * Checks the animator's state machine: clip time, events, parameters and transitions. The fixture
 * puts an animator on an object whose Swing behaviour receives clip events by name and records
 * them. Setters only store parameter values; the transitions that depend on them are taken when
 * the scene is stepped, while Play switches the state at once. Time is counted in 60ths of a
 * second, so each expected frame can be worked out from event time and speed. The last test
 * changes state from inside an event.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

using namespace tl;

namespace {

constexpr float kDt = 1.0f / 60.0f;

// A behaviour next to the animator that receives its events by name.
class Swing : public Cloneable<Swing> {
 public:
  std::vector<std::string> calls;
  std::vector<long> frames;
  bool CallMethod(std::string_view name) override {
    // The result tells the caller whether the name was known here, which lets an event move on to
    // the next component.
    return CallFrom(this, name, {{"Hit", &Swing::Hit}, {"Done", &Swing::Done}});
  }
  void Hit() { Record("Hit"); }
  void Done() { Record("Done"); }

 private:
  void Record(const char* what) {
    calls.push_back(what);
    frames.push_back(GetTime().frame);
  }
};

// A component that knows no methods: events must go past it to the next one.
class Bystander : public Cloneable<Bystander> {};

// Counts only lines that begin with "error: ", as rfind from position 0 can match nowhere but at
// the start.
int CountErrorsContaining(const std::string& needle) {
  int n = 0;
  for (const std::string& line : Log::All())
    if (line.rfind("error: ", 0) == 0 && line.find(needle) != std::string::npos) ++n;
  return n;
}

class AnimatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    Log::Clear();
    scene.AddSystem<AnimationSystem>();
    controller = std::make_shared<AnimatorController>();
    controller->AddFloat("CutSpeed");
    controller->AddFloat("Speed");
    controller->AddBool("IsSpin");
    controller->AddTrigger("Idle");
    // The first state added is the one an animator starts in, which tests that never call Play
    // rely on.
    idle = &controller->AddState("Idle", 1.0f, true);
    chop = &controller->AddState("Action", 0.6f);
    chop->AddEvent(0.31f, "Hit").AddEvent(0.5f, "Done");
    // The parameter is an offset from normal speed: 0 plays at 1x, 1 at 2x and -0.5 at half speed.
    chop->SpeedFrom("CutSpeed", [](float v) { return 1 + v; });
    player = scene.CreateObject("Model");
    // Added ahead of Swing, so events have to get past a component that does not know them.
    player->Add<Bystander>();
    swing = player->Add<Swing>();
  }
  Animator* MakeAnimator() {
    Animator* a = player->Add<Animator>();
    a->controller = controller;
    return a;
  }
  // Steps until `done` holds; returns the number of frames stepped, or -1 after `limit`.
  template <class F>
  int StepUntil(F&& done, int limit = 600) {
    // The condition is checked after each step, so the earliest answer is 1, even if it held
    // before the call.
    for (int i = 1; i <= limit; ++i) {
      scene.Step(kDt);
      if (done()) return i;
    }
    return -1;
  }

  Scene scene;
  std::shared_ptr<AnimatorController> controller;
  AnimState* idle = nullptr;  // states stay where AddState put them
  AnimState* chop = nullptr;
  SceneObject* player = nullptr;
  Swing* swing = nullptr;
};

}  // namespace

TEST_F(AnimatorTest, PlayFiresEachEventOnceAtTheFrameItsSpeedReachesIt) {
  struct Case {
    float cutSpeed;
    int hitFrame;  // first frame whose advance passes 0.31 s of clip time
  };
  // Clip time per frame is speed / 60, so 0.31 s takes 18.6 frames at 1x, 9.3 at 2x and 37.2 at
  // half speed; the event fires on the next whole frame.
  for (const Case c : {Case{0, 19}, Case{1, 10}, Case{-0.5f, 38}}) {
    SCOPED_TRACE(c.cutSpeed);
    swing->calls.clear();
    Animator* a = MakeAnimator();
    scene.Step(kDt);
    a->SetFloat("CutSpeed", c.cutSpeed);
    a->Play("Action");
    EXPECT_EQ(a->CurrentState(), "Action");
    EXPECT_EQ(a->NormalizedTime(), 0);
    EXPECT_EQ(StepUntil([&] { return !swing->calls.empty(); }), c.hitFrame);
    for (int i = 0; i < 120; ++i) scene.Step(kDt);  // the clip ends and holds its last frame
    EXPECT_EQ(swing->calls, (std::vector<std::string>{"Hit", "Done"}));
    EXPECT_FLOAT_EQ(a->NormalizedTime(), 1);
    // Each case adds another animator to the same object, so the finished one is switched off
    // before the next starts.
    a->SetEnabled(false);
  }
}

TEST_F(AnimatorTest, PlayRestartsAStateThatIsAlreadyPlaying) {
  Animator* a = MakeAnimator();
  a->Play("Action");
  // 25 frames are 0.417 s, between the events at 0.31 s and 0.5 s.
  for (int i = 0; i < 25; ++i) scene.Step(kDt);  // past "Hit", before "Done"
  ASSERT_EQ(swing->calls, (std::vector<std::string>{"Hit"}));
  a->Play("Action");
  EXPECT_EQ(a->NormalizedTime(), 0);
  for (int i = 0; i < 60; ++i) scene.Step(kDt);
  // The restart makes "Hit" due again, and "Done" comes once because the first pass was cut before
  // reaching it.
  EXPECT_EQ(swing->calls, (std::vector<std::string>{"Hit", "Hit", "Done"}));
}

TEST_F(AnimatorTest, LoopingStateFiresItsEventsOnEveryPassEvenWhenOneStepSpansSeveral) {
  AnimState& run = controller->AddState("Run", 0.5f, true);
  // An event at time 0 fires as each pass begins, including the first.
  run.AddEvent(0.0f, "Hit").AddEvent(0.25f, "Done");
  Animator* a = MakeAnimator();
  a->Play("Run");
  for (int i = 0; i < 59; ++i) scene.Step(kDt);  // just short of two passes
  EXPECT_EQ(swing->calls, (std::vector<std::string>{"Hit", "Done", "Hit", "Done"}));
  // For a looping state the normalized time keeps counting passes: 59 frames of a 30-frame clip
  // give about 1.97, not 0.97.
  EXPECT_NEAR(a->NormalizedTime(), 59 / 30.0f, 1e-3);

  swing->calls.clear();
  scene.Step(1.1f);  // over two more wraps in one frame, in order
  // The step runs from 0.983 s to 2.083 s and so crosses 1.0, 1.25, 1.5, 1.75 and 2.0, which are
  // three starts with two middles between them. The next "Done" would be at 2.25.
  EXPECT_EQ(swing->calls, (std::vector<std::string>{"Hit", "Done", "Hit", "Done", "Hit"}));
}

TEST_F(AnimatorTest, TriggerTakesItsTransitionAndIsConsumedByIt) {
  controller->AddAnyStateTransition(AnimTransition::To("Idle").OnTrigger("Idle"));
  Animator* a = MakeAnimator();
  a->Play("Action");
  scene.Step(kDt);
  a->SetTrigger("Idle");
  // The trigger stays set until a step looks at it.
  EXPECT_TRUE(a->GetTrigger("Idle"));
  scene.Step(kDt);
  EXPECT_EQ(a->CurrentState(), "Idle");
  EXPECT_FALSE(a->GetTrigger("Idle"));

  // Set while already idle it is used up without restarting, so it cannot cut a later chop.
  for (int i = 0; i < 10; ++i) scene.Step(kDt);
  const float before = a->NormalizedTime();
  a->SetTrigger("Idle");
  scene.Step(kDt);
  // Time moved on instead of dropping back to 0: a transition into the state already playing does
  // not restart it.
  EXPECT_GT(a->NormalizedTime(), before);
  EXPECT_FALSE(a->GetTrigger("Idle"));
  a->Play("Action");
  scene.Step(kDt);
  EXPECT_EQ(a->CurrentState(), "Action");

  // A trigger reset before the step is never seen.
  a->SetTrigger("Idle");
  a->ResetTrigger("Idle");
  scene.Step(kDt);
  EXPECT_EQ(a->CurrentState(), "Action");
}

TEST_F(AnimatorTest, BoolAndFloatConditionsSelectTheState) {
  controller->AddState("Walk", 1.0f, true)
      .AddTransition(AnimTransition::To("Idle").IfLess("Speed", 0.1f))
      .AddTransition(AnimTransition::To("Spin").IfBool("IsSpin", true));
  controller->AddState("Spin", 1.0f, true)
      .AddTransition(AnimTransition::To("Idle").IfBool("IsSpin", false));
  idle->AddTransition(AnimTransition::To("Walk").IfGreater("Speed", 0.1f));
  Animator* a = MakeAnimator();

  struct Step {
    float speed;
    bool spin;
    const char* expected;
  };
  const Step steps[] = {
      {0.0f, false, "Idle"}, {0.1f, false, "Idle"},  // "greater" is strict
      {0.5f, false, "Walk"}, {0.5f, true, "Spin"},  {0.0f, true, "Spin"}, {0.0f, false, "Idle"},
  };
  // The rows build on each other, each starting in the state the last one left. In the fifth the
  // speed is back to 0, yet the state stays "Spin", because only IsSpin leads out of it; in the
  // sixth it does.
  for (const Step& s : steps) {
    a->SetFloat("Speed", s.speed);
    a->SetBool("IsSpin", s.spin);
    scene.Step(kDt);
    EXPECT_EQ(a->CurrentState(), s.expected) << s.speed << " " << s.spin;
  }
}

TEST_F(AnimatorTest, EndOfClipTransitionFollowsTheLastFrame) {
  // Leaves only once the clip has run out, so both events, at 0.31 s and 0.5 s, fire first.
  chop->AddTransition(AnimTransition::To("Idle").AtEnd());
  Animator* a = MakeAnimator();
  a->Play("Action");
  // 0.6 s at 60 frames a second: the 36th advance reaches the end (float sums may need 37).
  const int frames = StepUntil([&] { return a->CurrentState() == "Idle"; });
  EXPECT_GE(frames, 36);
  EXPECT_LE(frames, 37);
  EXPECT_EQ(swing->calls, (std::vector<std::string>{"Hit", "Done"}));
}

TEST_F(AnimatorTest, UnknownNamesAreLoggedOnceAndIgnored) {
  Animator* a = MakeAnimator();
  for (int i = 0; i < 3; ++i) {
    a->SetFloat("Nope", 1);
    a->SetTrigger("CutSpeed");  // a float, not a trigger
    a->Play("Dance");
    // The second argument is the layer. The controller has no layer 4, so the call changes
    // nothing.
    a->Play("Idle", 4);
    scene.Step(kDt);
  }
  // An unknown float reads as 0, and a layer that does not exist has an empty state name.
  EXPECT_EQ(a->GetFloat("Nope"), 0);
  EXPECT_EQ(a->CurrentState(), "Idle");
  EXPECT_EQ(a->CurrentState(3), "");
  EXPECT_EQ(CountErrorsContaining("\"Nope\""), 1);
  EXPECT_EQ(CountErrorsContaining("\"CutSpeed\""), 1);
  EXPECT_EQ(CountErrorsContaining("\"Dance\""), 1);
  EXPECT_EQ(CountErrorsContaining("layer 4"), 1);

  // No controller at all: still nothing but one line.
  Animator* bare = scene.CreateObject("bare")->Add<Animator>();
  bare->Play("Idle");
  bare->SetBool("IsSpin", true);
  scene.Step(kDt);
  EXPECT_EQ(bare->CurrentState(), "");
  // Play, SetBool and the step all meet the missing controller, and together they log one line.
  EXPECT_EQ(CountErrorsContaining("no controller"), 1);
}

TEST_F(AnimatorTest, EventWithoutAReceiverIsLoggedAndTheClipGoesOn) {
  controller->AddState("Wave", 0.2f).AddEvent(0.05f, "Nobody").AddEvent(0.1f, "Done");
  Animator* a = MakeAnimator();
  a->Play("Wave");
  // 20 frames are 0.33 s, past the end of the 0.2 s clip, so the later "Done" has had its chance
  // after the event nobody took.
  for (int i = 0; i < 20; ++i) scene.Step(kDt);
  EXPECT_EQ(swing->calls, (std::vector<std::string>{"Done"}));
  EXPECT_EQ(CountErrorsContaining("\"Nobody\""), 1);
}

TEST_F(AnimatorTest, TimeScaleZeroHoldsTheClip) {
  Animator* a = MakeAnimator();
  a->Play("Action");
  scene.Step(kDt);
  // Taken after one step so that the held time is not simply 0. The 100 frames that follow would
  // otherwise carry the clip past both events.
  const float t = a->NormalizedTime();
  scene.SetTimeScale(0);
  for (int i = 0; i < 100; ++i) scene.Step(kDt);
  EXPECT_EQ(a->NormalizedTime(), t);
  EXPECT_TRUE(swing->calls.empty());
}

TEST_F(AnimatorTest, HiddenAnimatorDoesNotAdvance) {
  Animator* a = MakeAnimator();
  a->Play("Action");
  player->SetActive(false);
  for (int i = 0; i < 60; ++i) scene.Step(kDt);
  // The 60 hidden frames would have finished the 0.6 s clip. It keeps its state and starts from 0
  // when shown, so no event is lost.
  EXPECT_EQ(a->NormalizedTime(), 0);
  player->SetActive(true);
  for (int i = 0; i < 60; ++i) scene.Step(kDt);
  EXPECT_EQ(swing->calls, (std::vector<std::string>{"Hit", "Done"}));
}

namespace {

// Switches its own animator from inside an event, as a behaviour reacting to a swing may.
class Interrupter : public Cloneable<Interrupter> {
 public:
  // Must be set before a "Cut" event can arrive, since Cut uses it unchecked.
  Animator* animator = nullptr;
  int doneCalls = 0;
  bool CallMethod(std::string_view name) override {
    return CallFrom(this, name, {{"Cut", &Interrupter::Cut}, {"Done", &Interrupter::Done}});
  }
  void Cut() { animator->Play("Idle"); }
  void Done() { ++doneCalls; }
};

}  // namespace

TEST_F(AnimatorTest, EventThatChangesTheStateEndsTheOldClipsStep) {
  controller->AddState("Combo", 1.0f).AddEvent(0.1f, "Cut").AddEvent(0.2f, "Done");
  SceneObject* o = scene.CreateObject("combo");
  auto* in = o->Add<Interrupter>();
  in->animator = o->Add<Animator>();
  in->animator->controller = controller;
  in->animator->Play("Combo");
  scene.Step(0.5f);  // one step over both events: the first one leaves the state
  EXPECT_EQ(in->animator->CurrentState(), "Idle");
  // "Done" at 0.2 s lies within the same step, but its clip was left at 0.1 s and the rest of its
  // events are dropped.
  EXPECT_EQ(in->doneCalls, 0);
  // What remained of the 0.5 s step is not handed on to the new state, which starts at 0.
  EXPECT_EQ(in->animator->NormalizedTime(), 0);
}
