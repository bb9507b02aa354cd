/*
 * Feeds key, mouse, gamepad and scripted events to the input system and checks what a game would
 * read from it. Events may arrive at any moment, but queries see them only after BeginFrame has
 * taken them in, so tests send events, call Frame and then ask. A press therefore reads as down
 * for one frame and a touch moves through its phases frame by frame. Disabling a button's binding
 * is the exception: it takes effect at once.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"

using namespace tl;

namespace {

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::SetEcho(false); }
  // BeginFrame goes before Step so that components running in the step already see this frame's
  // input.
  void Frame() {
    input->BeginFrame();
    scene.Step(1 / 60.0f);
  }
  Scene scene;
  // Has to stay below scene, whose AddSystem supplies the pointer during member initialization.
  Input* input = scene.AddSystem<Input>();
};

}  // namespace

TEST_F(InputTest, SceneFindsItsInput) { EXPECT_EQ(scene.System<Input>(), input); }

TEST_F(InputTest, ScriptedPressIsDownForExactlyOneFrame) {
  input->ScriptPress("Sell");
  EXPECT_FALSE(input->GetButtonDown("Sell"));  // not before the frame that takes it
  Frame();
  EXPECT_TRUE(input->GetButtonDown("Sell"));
  EXPECT_TRUE(input->GetButton("Sell"));
  EXPECT_FALSE(input->GetButtonDown("Upgrade"));
  Frame();
  EXPECT_FALSE(input->GetButtonDown("Sell"));
  // A scripted press has no release event, so it lets go by itself after its one frame.
  EXPECT_FALSE(input->GetButton("Sell"));
}

TEST_F(InputTest, MappedKeyPressesOnceAndHoldsWhileDown) {
  input->MapKey(GLFW_KEY_SPACE, "Jump");
  input->KeyEvent(GLFW_KEY_SPACE, true);
  Frame();
  EXPECT_TRUE(input->GetButtonDown("Jump"));
  input->KeyEvent(GLFW_KEY_SPACE, true);  // key repeat is not a new press
  Frame();
  EXPECT_FALSE(input->GetButtonDown("Jump"));
  EXPECT_TRUE(input->GetButton("Jump"));
  input->KeyEvent(GLFW_KEY_SPACE, false);
  Frame();
  EXPECT_FALSE(input->GetButton("Jump"));

  // Down and up between two frames is still one press.
  input->KeyEvent(GLFW_KEY_SPACE, true);
  // The key is already up when the frame begins, so the press has to be remembered from the event
  // and not read from the key's current state.
  input->KeyEvent(GLFW_KEY_SPACE, false);
  Frame();
  EXPECT_TRUE(input->GetButtonDown("Jump"));

  // Mapping the key again replaces its earlier name, so its next press no longer reaches Jump.
  input->MapKey(GLFW_KEY_SPACE, "");
  input->KeyEvent(GLFW_KEY_SPACE, true);
  Frame();
  EXPECT_FALSE(input->GetButtonDown("Jump"));
}

TEST_F(InputTest, DisabledBindingIgnoresPressesFromScriptAndKeys) {
  input->MapKey(GLFW_KEY_U, "Upgrade");
  input->SetButtonBindingEnabled("Upgrade", false);
  EXPECT_FALSE(input->IsButtonBindingEnabled("Upgrade"));
  // A button whose binding was never set counts as enabled.
  EXPECT_TRUE(input->IsButtonBindingEnabled("Sell"));
  input->ScriptPress("Upgrade");
  input->KeyEvent(GLFW_KEY_U, true);
  Frame();
  EXPECT_FALSE(input->GetButtonDown("Upgrade"));
  EXPECT_FALSE(input->GetButton("Upgrade"));

  // A press made while disabled is dropped, not kept for later.
  input->SetButtonBindingEnabled("Upgrade", true);
  // U has been held since before the binding came back, and that must not turn into a new press
  // either.
  Frame();
  EXPECT_FALSE(input->GetButtonDown("Upgrade"));

  // Switching the binding off in the middle of the frame silences a press at once.
  input->ScriptPress("Upgrade");
  Frame();
  ASSERT_TRUE(input->GetButtonDown("Upgrade"));
  // No Frame call follows before the check, so the query itself has to take the binding into
  // account.
  input->SetButtonBindingEnabled("Upgrade", false);
  EXPECT_FALSE(input->GetButtonDown("Upgrade"));
}

TEST_F(InputTest, ScriptedAxisHoldsUntilChanged) {
  input->ScriptSetAxis("Horizontal", 0.5f);
  // Two frames on purpose: unlike a scripted press, an axis value does not lapse after the first.
  Frame();
  Frame();
  EXPECT_FLOAT_EQ(input->GetAxis("Horizontal"), 0.5f);
  input->ScriptSetAxis("Horizontal", 3.0f);  // out of range reads clamped
  Frame();
  EXPECT_FLOAT_EQ(input->GetAxis("Horizontal"), 1.0f);
  input->ScriptSetAxis("Horizontal", 0);
  Frame();
  EXPECT_FLOAT_EQ(input->GetAxis("Horizontal"), 0.0f);
  EXPECT_FLOAT_EQ(input->GetAxis(""), 0.0f);
  EXPECT_FLOAT_EQ(input->GetAxis("NoSuchAxis"), 0.0f);
}

TEST_F(InputTest, KeyboardGamepadAndScriptCombineByLargestMagnitude) {
  struct Case {
    const char* what;
    std::vector<int> keys;
    glm::vec2 pad;
    float scriptH;
    glm::vec2 expected;  // Horizontal, Vertical
  };
  // A key gives -1 or +1 on its axis, and two opposite ones give 0. Between sources the value
  // furthest from zero wins and keeps its sign: A's -1 beats the script's 0.4, and the script's
  // -0.9 beats the pad's 0.5. Each axis is decided separately, so in the last row Horizontal takes
  // 0.2 from the script while Vertical takes -1 from the pad.
  const std::vector<Case> cases = {
      {"nothing", {}, {0, 0}, 0, {0, 0}},
      {"wasd", {GLFW_KEY_D, GLFW_KEY_W}, {0, 0}, 0, {1, 1}},
      {"arrows", {GLFW_KEY_LEFT, GLFW_KEY_DOWN}, {0, 0}, 0, {-1, -1}},
      {"opposite keys cancel", {GLFW_KEY_A, GLFW_KEY_D}, {0, 0}, 0, {0, 0}},
      {"key beats smaller script", {GLFW_KEY_A}, {0, 0}, 0.4f, {-1, 0}},
      {"script beats smaller pad", {}, {0.5f, 0}, -0.9f, {-0.9f, 0}},
      {"pad inside dead zone", {}, {0.1f, 0.05f}, 0, {0, 0}},
      {"pad full", {}, {0, -1}, 0.2f, {0.2f, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (int k : c.keys) input->KeyEvent(k, true);
    // Pad and script are set for every row, zeros included, so that no value carries over from the
    // row before.
    input->GamepadAxes(c.pad.x, c.pad.y);
    input->ScriptSetAxis("Horizontal", c.scriptH);
    Frame();
    EXPECT_NEAR(input->GetAxis("Horizontal"), c.expected.x, 1e-5f);
    EXPECT_NEAR(input->GetAxis("Vertical"), c.expected.y, 1e-5f);
    // Releases the keys for the same reason; a key left down would count in the next row.
    for (int k : c.keys) input->KeyEvent(k, false);
  }
}

TEST_F(InputTest, ScriptedTouchGoesThroughThePhasesOfATouchScreen) {
  EXPECT_EQ(input->TouchCount(), 0);
  input->ScriptTouch(TouchPhase::Began, {100, 200});
  Frame();
  ASSERT_EQ(input->TouchCount(), 1);
  EXPECT_EQ(input->GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(input->GetTouch(0).position, glm::vec2(100, 200));
  EXPECT_EQ(input->GetTouch(0).deltaPosition, glm::vec2(0));
  EXPECT_EQ(input->PointerPosition(), glm::vec2(100, 200));

  // With no new event the finger is still down, so the touch stays but turns stationary.
  Frame();
  EXPECT_EQ(input->GetTouch(0).phase, TouchPhase::Stationary);

  input->ScriptTouch(TouchPhase::Moved, {130, 190});
  Frame();
  EXPECT_EQ(input->GetTouch(0).phase, TouchPhase::Moved);
  // The change since the last position: 130 - 100 and 190 - 200.
  EXPECT_EQ(input->GetTouch(0).deltaPosition, glm::vec2(30, -10));
  EXPECT_EQ(input->PointerPosition(), glm::vec2(130, 190));

  Frame();
  EXPECT_EQ(input->GetTouch(0).phase, TouchPhase::Stationary);
  EXPECT_EQ(input->GetTouch(0).deltaPosition, glm::vec2(0));

  input->ScriptTouch(TouchPhase::Ended, {130, 190});
  Frame();
  // An ended touch is still listed for one frame, so that a reader can see the release; it is gone
  // in the next.
  ASSERT_EQ(input->TouchCount(), 1);
  EXPECT_EQ(input->GetTouch(0).phase, TouchPhase::Ended);

  Frame();
  EXPECT_EQ(input->TouchCount(), 0);
  // The pointer keeps the last touched position after the finger has left.
  EXPECT_EQ(input->PointerPosition(), glm::vec2(130, 190));
}

TEST_F(InputTest, TapWithinOneFrameIsSeenToBeginAndThenEnd) {
  // All three events arrive before the first frame, yet each frame hands out only one change of
  // phase. The frames thus show the first tap beginning, the same tap ending, the second beginning
  // at (50, 50) and, with nothing left to hand out, that one resting.
  input->ScriptTouch(TouchPhase::Began, {10, 10});
  input->ScriptTouch(TouchPhase::Ended, {10, 10});
  input->ScriptTouch(TouchPhase::Began, {50, 50});  // a second tap right after
  std::vector<TouchPhase> seen;
  for (int i = 0; i < 4; ++i) {
    Frame();
    if (input->TouchCount() == 1) seen.push_back(input->GetTouch(0).phase);
  }
  EXPECT_EQ(seen, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Ended, TouchPhase::Began,
                                           TouchPhase::Stationary}));
  EXPECT_EQ(input->GetTouch(0).position, glm::vec2(50, 50));
}

TEST_F(InputTest, MouseActsAsTouchZero) {
  input->MouseMove({40, 60});
  Frame();
  EXPECT_EQ(input->TouchCount(), 0);
  EXPECT_EQ(input->PointerPosition(), glm::vec2(40, 60));

  // The button event carries no position, so the touch begins where the mouse last moved.
  input->MouseButton(true);
  Frame();
  ASSERT_EQ(input->TouchCount(), 1);
  EXPECT_EQ(input->GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(input->GetTouch(0).position, glm::vec2(40, 60));

  // Moves within one frame are merged: the delta runs from (40, 60) to the last position (50, 70),
  // and the stop at (45, 60) is not reported.
  input->MouseMove({45, 60});
  input->MouseMove({50, 70});
  Frame();
  EXPECT_EQ(input->GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(input->GetTouch(0).deltaPosition, glm::vec2(10, 10));

  input->MouseButton(false);
  Frame();
  EXPECT_EQ(input->GetTouch(0).phase, TouchPhase::Ended);
  input->MouseMove({90, 90});  // moving with the button up is no touch
  Frame();
  EXPECT_EQ(input->TouchCount(), 0);
  EXPECT_EQ(input->PointerPosition(), glm::vec2(90, 90));
}

TEST_F(InputTest, BadValuesGetAMessageAndASafeDefault) {
  // Marks the current end of the log, so that only lines written from here on are counted below.
  std::size_t cursor = Log::Count();
  input->ScriptSetAxis("Vertical", std::numeric_limits<float>::quiet_NaN());
  Frame();
  EXPECT_FLOAT_EQ(input->GetAxis("Vertical"), 0.0f);
  // No touch exists at this point, so the index is out of range and a canceled touch comes back in
  // place of a real one.
  const Touch none = input->GetTouch(0);
  EXPECT_EQ(none.phase, TouchPhase::Canceled);
  // One line for the NaN axis value and one for the missing touch.
  EXPECT_EQ(Log::Since(cursor).size(), 2u);
}
