// Fingers of a real touch screen: each goes to its own control, at its own pace.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/input/OnScreenButton.h"
#include "platform/input/OnScreenStick.h"
#include "platform/ui/UiRect.h"

using namespace tl;

namespace {

// The stick's area covers (0, 0) to (300, 300) and Sell covers (400, 0) to (500, 50), so a finger
// can begin on only one of them. The tests rely on three points: (150, 150) is the stick's centre,
// (450, 25) the middle of Sell, and (600, 600) lies on neither.
class MultiTouchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    SceneObject* area = Rect("stick", 0, 0, 300, 300);  // centre (150, 150), radius 90
    stick = area->Add<OnScreenStick>();
    sell = Rect("Sell", 400, 0, 100, 50)->Add<OnScreenButton>();
    sell->buttonName = "Sell";
    scene.Begin();
  }
  SceneObject* Rect(const std::string& name, float x, float y, float w, float h) {
    SceneObject* o = scene.CreateObject(name, nullptr);
    UiRect* r = o->Add<UiRect>();
    r->anchorMin = r->anchorMax = r->pivot = glm::vec2(0);
    r->sizeDelta = {w, h};
    o->SetPosition({x, y, 0});
    return o;
  }
  // Events sent since the last frame reach the controls only through this pair of calls, input
  // first, so checks on a frame's input belong after it.
  void Frame() {
    input->BeginFrame();
    scene.Step(1 / 60.0f);
  }

  Scene scene;
  // Must stay below scene: members are initialized in declaration order and this one calls into
  // it.
  Input* input = scene.AddSystem<Input>();
  OnScreenStick* stick = nullptr;
  OnScreenButton* sell = nullptr;
};

TEST_F(MultiTouchTest, OneFingerWalksWhileAnotherTapsSell) {
  input->FingerEvent(7, TouchPhase::Began, {150, 150});
  Frame();
  input->FingerEvent(7, TouchPhase::Moved, {150, 240});  // full up
  Frame();
  EXPECT_FLOAT_EQ(input->GetAxis("Vertical"), 1);

  // Both phases arrive before a single frame, yet they must show in two: Began in the next frame,
  // Ended in the one after. Otherwise a quick tap could pass unseen between frames.
  input->FingerEvent(3, TouchPhase::Began, {450, 25});
  input->FingerEvent(3, TouchPhase::Ended, {450, 25});
  Frame();
  EXPECT_TRUE(input->GetButtonDown("Sell"));
  EXPECT_FLOAT_EQ(input->GetAxis("Vertical"), 1) << "the stick keeps its finger";
  ASSERT_EQ(input->TouchCount(), 2);
  // Touch ids are not the finger ids sent in: finger 7 reads as 0 and finger 3 as 1.
  EXPECT_EQ(input->GetTouch(0).id, 0);
  EXPECT_EQ(input->GetTouch(1).id, 1);
  EXPECT_EQ(input->GetTouch(1).phase, TouchPhase::Began);

  Frame();  // the tap's end takes a frame of its own; the press does not repeat
  EXPECT_FALSE(input->GetButtonDown("Sell"));
  ASSERT_EQ(input->TouchCount(), 2);
  EXPECT_EQ(input->GetTouch(1).phase, TouchPhase::Ended);
  EXPECT_EQ(input->GetTouch(0).phase, TouchPhase::Stationary);
  Frame();
  EXPECT_EQ(input->TouchCount(), 1);
  EXPECT_FLOAT_EQ(input->GetAxis("Vertical"), 1);

  input->FingerEvent(7, TouchPhase::Ended, {150, 240});
  Frame();
  EXPECT_FLOAT_EQ(input->GetAxis("Vertical"), 0);
  EXPECT_FALSE(stick->IsDragging());
}

TEST_F(MultiTouchTest, EachTapIsOnePress) {
  // Taps of one finger, of several fingers, and a tap while another finger rests elsewhere.
  struct Case {
    const char* what;
    int taps;
    int fingers;
    bool restingFinger;
  };
  const Case cases[] = {
      {"one tap", 1, 1, false},
      {"three taps of one finger", 3, 1, false},
      {"taps of two fingers in turn", 4, 2, false},
      {"taps beside a resting finger", 2, 1, true},
  };
  for (const Case& c : cases) {
    if (c.restingFinger) input->FingerEvent(40, TouchPhase::Began, {600, 600});
    int presses = 0;
    for (int t = 0; t < c.taps; ++t) {
      // With two fingers the ids run 10, 11, 10, 11; with one, t % 1 is 0 and the id stays 10.
      const int finger = 10 + t % c.fingers;
      input->FingerEvent(finger, TouchPhase::Began, {450, 25});
      input->FingerEvent(finger, TouchPhase::Ended, {450, 25});
      // Three frames cover the press, the release and an idle frame, so a repeated press makes the
      // sum too large and a lost one too small.
      for (int f = 0; f < 3; ++f) {
        Frame();
        presses += input->GetButtonDown("Sell") ? 1 : 0;
      }
    }
    EXPECT_EQ(presses, c.taps) << c.what;
    if (c.restingFinger) input->FingerEvent(40, TouchPhase::Ended, {600, 600});
    // The first frame shows the resting finger's end and the second drops its touch, so the next
    // case starts with none.
    Frame();
    Frame();
    EXPECT_EQ(input->TouchCount(), 0) << c.what;
  }
}

TEST_F(MultiTouchTest, ASecondFingerOnAHeldStickTakesNothing) {
  input->FingerEvent(1, TouchPhase::Began, {150, 150});
  Frame();
  input->FingerEvent(1, TouchPhase::Moved, {240, 150});  // full right
  Frame();
  input->FingerEvent(2, TouchPhase::Began, {150, 150});
  Frame();
  // If the stick followed this finger, the axes would read (0, -1) instead of the (1, 0) finger 1
  // holds.
  input->FingerEvent(2, TouchPhase::Moved, {150, 60});  // would be full down
  Frame();
  EXPECT_FLOAT_EQ(input->GetAxis("Horizontal"), 1);
  EXPECT_FLOAT_EQ(input->GetAxis("Vertical"), 0);
  input->FingerEvent(2, TouchPhase::Ended, {150, 60});
  Frame();
  EXPECT_FLOAT_EQ(input->GetAxis("Horizontal"), 1) << "lifting the second finger lets nothing go";
  EXPECT_TRUE(stick->IsDragging());
}

TEST_F(MultiTouchTest, FingersAndTheMouseAreSeparateTouches) {
  input->MouseMove({450, 25});
  input->MouseButton(true);
  input->FingerEvent(5, TouchPhase::Began, {150, 150});
  Frame();
  EXPECT_TRUE(input->GetButtonDown("Sell"));
  EXPECT_TRUE(stick->IsDragging());
  EXPECT_EQ(input->TouchCount(), 2);
  // Canceled must free the stick as Ended does, without touching the mouse's own press.
  input->FingerEvent(5, TouchPhase::Canceled, {150, 150});
  Frame();
  EXPECT_FALSE(stick->IsDragging());
  EXPECT_TRUE(input->GetButton("Sell")) << "the mouse still holds it";
  input->MouseButton(false);
  Frame();
  Frame();
  EXPECT_EQ(input->TouchCount(), 0);
}

}  // namespace
