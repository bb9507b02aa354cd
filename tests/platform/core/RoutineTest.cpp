/*
 * Exercises the coroutines and delayed calls by name that a component can start, all of them
 * advanced by the scene's Step. Components write to a trace as they get past each wait, and the
 * tests compare it after a known number of frames. Frame waits count frames, while waits in
 * seconds and delayed calls follow scaled time. Destroying the owner has to end both kinds of
 * pending work.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Scene.h"

using namespace tl;

namespace {

class Runner : public Cloneable<Runner> {
 public:
  std::vector<std::string> trace;
  int calls = 0;

  Routine Steps() {
    trace.push_back("start");
    co_await WaitFrame{};
    trace.push_back("frame");
    co_await WaitSeconds{0.5f};
    trace.push_back("half-second");
  }
  // Never finishes by itself, so it ends only when something outside stops it; calls counts how
  // often it was resumed, plus the first run.
  Routine Forever() {
    for (;;) {
      ++calls;
      co_await WaitFrame{};
    }
  }
  void Ping() { trace.push_back("ping"); }
  // Invoke knows a method only by its name, so a method must be listed here to be reachable.
  bool CallMethod(std::string_view name) override {
    return CallFrom(this, name, {{"Ping", &Runner::Ping}});
  }
};

struct RoutineTest : ::testing::Test {
  void SetUp() override { Log::SetEcho(false); }
  Scene scene;
  // Has to stay below scene, because members are initialized in order of declaration and this one
  // uses it.
  Runner* runner = scene.CreateObject("r")->Add<Runner>();
};

}  // namespace

TEST_F(RoutineTest, FirstStepRunsAtOnceThenOncePerFrame) {
  scene.Begin();
  runner->StartRoutine(runner->Steps());
  EXPECT_EQ(runner->trace, (std::vector<std::string>{"start"}));
  scene.Step(0.1f);
  EXPECT_EQ(runner->trace.back(), "frame");
  // 0.5 s of scaled time: 0.4 s is not enough, the fifth 0.1 s frame is.
  for (int i = 0; i < 4; ++i) scene.Step(0.1f);
  EXPECT_EQ(runner->trace.back(), "frame");
  scene.Step(0.1f);
  EXPECT_EQ(runner->trace.back(), "half-second");
  EXPECT_EQ(scene.RunningRoutines(), 0u);
}

TEST_F(RoutineTest, TimeScaleZeroHoldsSecondWaitsAndDelayedCallsButNotFrameWaits) {
  scene.Begin();
  runner->StartRoutine(runner->Steps());
  runner->StartRoutine(runner->Forever());
  runner->Invoke("Ping", 0.2f);
  scene.SetTimeScale(0);
  for (int i = 0; i < 20; ++i) scene.Step(0.1f);
  // The frame wait ends even at time scale 0, but the half-second wait after it makes no progress,
  // nor does the delayed Ping.
  EXPECT_EQ(runner->trace, (std::vector<std::string>{"start", "frame"}));
  // One run inside StartRoutine and one for each of the 20 frames.
  EXPECT_EQ(runner->calls, 21);
  scene.SetTimeScale(1);
  for (int i = 0; i < 5; ++i) scene.Step(0.1f);
  // Over these 0.5 s of scaled time, Ping comes due at 0.2 s and the routine's wait at 0.5 s,
  // hence their order.
  EXPECT_EQ(runner->trace, (std::vector<std::string>{"start", "frame", "ping", "half-second"}));
}

TEST_F(RoutineTest, UnknownMethodNameIsLoggedNotFatal) {
  scene.Begin();
  // Emptied so that the single line expected below can only come from the unknown name.
  Log::Clear();
  runner->Invoke("NoSuchMethod", 0);
  scene.Step(0.02f);
  const auto lines = Log::All();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("NoSuchMethod"), std::string::npos);
}

TEST_F(RoutineTest, DestroyingTheOwnerStopsRoutinesAndPendingCalls) {
  scene.Begin();
  runner->StartRoutine(runner->Forever());
  // The delay is longer than the 0.02 s step below, so the call is still pending when its owner is
  // destroyed.
  runner->Invoke("Ping", 0.05f);
  scene.Destroy(&runner->Object());
  scene.Step(0.02f);  // destroyed at the end of this frame
  EXPECT_EQ(scene.RunningRoutines(), 0u);
  EXPECT_EQ(scene.PendingInvokes(), 0u);
  scene.Step(0.1f);  // nothing left to touch the freed behaviour
}

namespace {

// Starts a routine and a delayed call from inside its own per-frame step, once.
class StartsInFrame : public Cloneable<StartsInFrame> {
 public:
  std::vector<std::string> trace;
  bool started = false;
  Routine OneFrameThenMark() {
    co_await WaitFrame{};
    trace.push_back("after-one-frame@" + std::to_string(GetTime().frame));
  }
  void Mark() { trace.push_back("call@" + std::to_string(GetTime().frame)); }
  void OnFrame() override {
    // Without this guard, every frame would start another routine and another delayed call, and
    // the trace would grow past two entries.
    if (started) return;
    started = true;
    StartRoutine(OneFrameThenMark());
    Invoke("Mark", 0.05f);  // three frames of 1/60 s and a bit
  }
  bool CallMethod(std::string_view name) override {
    return CallFrom(this, name, {{"Mark", &StartsInFrame::Mark}});
  }
};

}  // namespace

TEST(RoutineTimingTest, WaitsBegunDuringAFrameCountFromTheNextFrame) {
  Log::SetEcho(false);
  Scene scene;
  auto* s = scene.CreateObject("s")->Add<StartsInFrame>();
  for (int i = 0; i < 6; ++i) scene.Step(1.0f / 60);
  // Started in frame 0: one frame's wait ends in frame 1; 0.05 s after frame 0 is frame 3.
  EXPECT_EQ(s->trace, (std::vector<std::string>{"after-one-frame@1", "call@3"}));
}
