#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenSystem.h"

using namespace tl;

namespace {

constexpr float kDt = 1.0f / 60.0f;

class TweenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    Log::Clear();
    tweens = scene.AddSystem<TweenSystem>();
    obj = scene.CreateObject("thing");
    scene.Begin();
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) scene.Step(kDt);
  }

  Scene scene;
  TweenSystem* tweens = nullptr;
  SceneObject* obj = nullptr;
};

}  // namespace

TEST_F(TweenTest, MoveEasesOutAndLandsExactlyOnTheTargetInItsLastFrame) {
  struct Case {
    float seconds;
    int frames;  // at 60 frames a second
  };
  // 100 s is longer than one tweeny segment can hold in milliseconds.
  for (const Case c : {Case{0.3f, 18}, Case{1.0f, 60}, Case{100.0f, 6000}}) {
    SCOPED_TRACE(c.seconds);
    const glm::vec3 from(1, 2, 3), to(11, -2, 3.3f);
    obj->SetPosition(from);
    int completed = 0;
    long completedFrame = -1;
    Tween::Move(*obj, to, c.seconds).OnComplete([&] {
      ++completed;
      completedFrame = scene.GetTime().frame;
    });
    const long start = scene.GetTime().frame;
    Steps(c.frames / 2);
    // Quadratic out: three quarters of the way at half time.
    const glm::vec3 half = from + (to - from) * 0.75f;
    EXPECT_NEAR(obj->Position().x, half.x, 0.02f);
    EXPECT_NEAR(obj->Position().y, half.y, 0.02f);
    Steps(c.frames / 2 - 1);
    EXPECT_TRUE(Tween::IsTweening(*obj));
    EXPECT_EQ(completed, 0);
    Steps(1);
    EXPECT_EQ(obj->Position(), to);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(completedFrame - start, c.frames);
    EXPECT_FALSE(Tween::IsTweening(*obj));
    Steps(5);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(obj->Position(), to);
  }
}

TEST_F(TweenTest, DelayHoldsAndTheStartValueIsReadWhenItEnds) {
  obj->SetPosition({0, 0, 0});
  Tween::Move(*obj, {10, 0, 0}, 0.5f).SetDelay(0.5f);
  Steps(10);
  EXPECT_EQ(obj->Position().x, 0);
  obj->SetPosition({5, 0, 0});  // moved by someone else while the tween waits
  Steps(20);                    // the delay ends: the tween starts from here
  EXPECT_NEAR(obj->Position().x, 5, 1e-3);
  Steps(15);
  EXPECT_NEAR(obj->Position().x, 5 + 5 * 0.75f, 0.02f);
  Steps(15);
  EXPECT_EQ(obj->Position().x, 10);
}

TEST_F(TweenTest, CompletionMayStartTheNextTweenOnTheSameObject) {
  int ups = 0, downs = 0;
  long secondStart = -1;
  obj->SetLocalScale(glm::vec3(0));
  Tween::Scale(*obj, glm::vec3(1), 0.3f).OnComplete([&] {
    ++ups;
    Tween::Stop(*obj);  // nothing left to stop: the finished tween is not disturbed
    Tween::Scale(*obj, glm::vec3(0.5f), 0.3f).OnComplete([&] { ++downs; });
    secondStart = scene.GetTime().frame;
  });
  Steps(18);
  EXPECT_EQ(ups, 1);
  EXPECT_EQ(obj->LocalScale(), glm::vec3(1));  // the new tween waits for the next frame
  EXPECT_TRUE(Tween::IsTweening(*obj));
  Steps(17);
  EXPECT_EQ(downs, 0);
  Steps(1);
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(ups, 1);
  EXPECT_EQ(scene.GetTime().frame - secondStart, 18);
  EXPECT_EQ(obj->LocalScale(), glm::vec3(0.5f));
}

TEST_F(TweenTest, StopFreezesWithoutCompletingAndANewTweenCanFollowAtOnce) {
  bool completed = false;
  Tween::Move(*obj, {10, 0, 0}, 1).OnComplete([&] { completed = true; });
  Tween::Value(*obj, 0, 1, 1, [](float) {});
  Steps(10);
  const glm::vec3 stopped = obj->Position();
  Tween::Stop(*obj);
  EXPECT_FALSE(Tween::IsTweening(*obj));
  Steps(100);
  EXPECT_FALSE(completed);
  EXPECT_EQ(obj->Position(), stopped);

  // Stop and restart in one go, as a turn that is renewed every step is.
  Tween::Move(*obj, {0, 5, 0}, 1).OnComplete([&] { completed = true; });
  Tween::Stop(*obj);
  Tween::Move(*obj, {0, 0, 5}, 0.1f);
  Steps(6);
  EXPECT_FALSE(completed);
  EXPECT_EQ(obj->Position(), glm::vec3(0, 0, 5));
}

TEST_F(TweenTest, TweensOfADestroyedObjectEndSilently) {
  SceneObject* doomed = scene.CreateObject("doomed");
  int calls = 0;
  Tween::Move(*doomed, {1, 1, 1}, 0.2f).OnComplete([&] { ++calls; });
  Tween::Value(*doomed, 0, 1, 0.2f, [&](float) { ++calls; }).SetDelay(0.1f);
  Steps(2);
  const int before = calls;
  scene.Destroy(doomed);
  Steps(1);  // freed at the end of this frame
  const int atDestroy = calls;
  Steps(30);
  EXPECT_EQ(calls, atDestroy);
  EXPECT_EQ(before, 0);  // the value tween was still in its delay
  EXPECT_EQ(tweens->Running(), 0u);
  // The freed slot is reused by a new object; the old tweens never touch it.
  SceneObject* reborn = scene.CreateObject("reborn");
  Steps(30);
  EXPECT_EQ(reborn->Position(), glm::vec3(0));
}

TEST_F(TweenTest, TimeScaleZeroFreezesScaledTweensOnly) {
  SceneObject* menu = scene.CreateObject("menu");
  Tween::Move(*obj, {10, 0, 0}, 0.5f);
  Tween::Move(*menu, {10, 0, 0}, 0.5f).SetUnscaled();
  Tween::Value(*obj, 0, 1, 0, [](float) {});  // zero length: must not finish while frozen
  scene.SetTimeScale(0);
  Steps(60);
  EXPECT_EQ(obj->Position().x, 0);
  EXPECT_TRUE(Tween::IsTweening(*obj));
  EXPECT_EQ(menu->Position().x, 10);
  scene.SetTimeScale(1);
  Steps(30);
  EXPECT_EQ(obj->Position().x, 10);
}

TEST_F(TweenTest, ZeroDurationCompletesOnTheNextAdvance) {
  float seen = -1;
  int completed = 0;
  Tween::Value(*obj, 3, 7, 0, [&](float v) { seen = v; }).OnComplete([&] { ++completed; });
  EXPECT_EQ(completed, 0);
  Steps(1);
  EXPECT_EQ(seen, 7);
  EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, LookAtTurnsTheForwardTowardThePoint) {
  SceneObject* parent = scene.CreateObject("parent");
  parent->SetPosition({0, 0, 4});
  parent->SetLocalEulerAngles({0, 30, 0});  // the turn is in world space whatever the parent
  SceneObject* child = scene.CreateObject("model", parent);
  Tween::LookAt(*child, child->Position() + glm::vec3(5, 0, 0), 0.5f);
  Steps(15);
  // Half time: three quarters of the way from yaw 30 to yaw 90.
  EXPECT_NEAR(child->EulerAngles().y, 30 + 60 * 0.75f, 0.5f);
  Steps(15);
  const glm::vec3 f = child->Forward();
  EXPECT_NEAR(f.x, 1, 1e-5);
  EXPECT_NEAR(f.y, 0, 1e-5);
  EXPECT_NEAR(f.z, 0, 1e-5);
}

TEST_F(TweenTest, WithoutATweenSystemNothingRunsAndOneErrorIsLogged) {
  Scene bare;
  SceneObject* o = bare.CreateObject("o");
  bool completed = false;
  Tween::Move(*o, {1, 0, 0}, 0.1f).SetDelay(0).OnComplete([&] { completed = true; });
  Tween::Scale(*o, {2, 2, 2}, 0.1f);
  for (int i = 0; i < 20; ++i) bare.Step(kDt);
  EXPECT_FALSE(completed);
  EXPECT_FALSE(Tween::IsTweening(*o));
  EXPECT_EQ(o->Position(), glm::vec3(0));
  int errors = 0;
  for (const std::string& line : Log::All())
    if (line.find("no TweenSystem") != std::string::npos) ++errors;
  EXPECT_LE(errors, 1);  // once per run of the program
}
