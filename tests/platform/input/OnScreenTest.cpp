/*
 * Drives on-screen buttons and a stick with scripted touches and key events, then checks what
 * Input reports. A test lays out its rects, calls scene.Begin(), sends touch phases and runs
 * Frame(), after which the button and axis queries hold that frame's result. A touch belongs to
 * the topmost control under the point where it began and stays with it until it ends, wherever it
 * moves. A Began and an Ended sent together take two frames, so a second Frame() lets the release
 * through before the next input.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/input/ButtonSpriteAnimator.h"
#include "platform/input/Input.h"
#include "platform/input/Keys.h"
#include "platform/input/OnScreenButton.h"
#include "platform/input/OnScreenStick.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"

using namespace tl;

namespace {

class OnScreenTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::SetEcho(false); }

  // A rect whose bottom-left corner sits at (x, y) in screen pixels.
  SceneObject* Rect(const std::string& name, SceneObject* parent, float x, float y, float w,
                    float h) {
    SceneObject* o = scene.CreateObject(name, parent);
    UiRect* r = o->Add<UiRect>();
    r->anchorMin = r->anchorMax = r->pivot = glm::vec2(0);
    r->sizeDelta = {w, h};
    o->SetPosition({x, y, 0});
    return o;
  }
  // The name serves both the object and its input button, so scene.Find() and GetButtonDown() take
  // the same string. The rect is 100 by 50 from (x, y).
  OnScreenButton* Button(const std::string& name, SceneObject* parent, float x, float y) {
    auto* b = Rect(name, parent, x, y, 100, 50)->Add<OnScreenButton>();
    b->buttonName = name;
    return b;
  }
  // BeginFrame() has to come before the step, since the controls read the frame's touches while
  // the scene steps.
  void Frame() {
    input->BeginFrame();
    scene.Step(1 / 60.0f);
  }
  // Only sends the two phases; the press shows after the next Frame() and the release after the
  // one following it.
  void Tap(glm::vec2 p) {
    input->ScriptTouch(TouchPhase::Began, p);
    input->ScriptTouch(TouchPhase::Ended, p);
  }

  Scene scene;
  // Depends on scene being built first, so the two declarations can't be swapped.
  Input* input = scene.AddSystem<Input>();
};

}  // namespace

TEST_F(OnScreenTest, TouchBeganInsideAButtonPressesItsName) {
  Button("Sell", nullptr, 0, 0);
  Button("Upgrade", nullptr, 200, 0);
  scene.Begin();

  // Upgrade covers x from 200 to 300, so 250 hits it; the later tap at 150 falls in the gap that
  // starts where Sell ends at 100.
  Tap({250, 25});
  Frame();
  EXPECT_TRUE(input->GetButtonDown("Upgrade"));
  EXPECT_FALSE(input->GetButtonDown("Sell"));
  Frame();  // the release frame presses nothing
  EXPECT_FALSE(input->GetButtonDown("Upgrade"));

  Tap({150, 25});  // between the two
  Frame();
  EXPECT_FALSE(input->GetButtonDown("Sell"));
  EXPECT_FALSE(input->GetButtonDown("Upgrade"));
}

TEST_F(OnScreenTest, PressIsHeldWhileTheTouchStaysDown) {
  OnScreenButton* sell = Button("Sell", nullptr, 0, 0);
  UiButton* look = sell->Object().Add<UiButton>();
  look->name = "ignored";  // an explicit buttonName wins over the UiButton's name
  scene.Begin();

  input->ScriptTouch(TouchPhase::Began, {10, 10});
  Frame();
  EXPECT_TRUE(input->GetButtonDown("Sell"));
  input->ScriptTouch(TouchPhase::Moved, {300, 300});  // dragging off keeps the hold
  Frame();
  EXPECT_FALSE(input->GetButtonDown("Sell"));
  EXPECT_TRUE(input->GetButton("Sell"));
  EXPECT_TRUE(sell->IsHeld());
  // The UiButton on the same object follows the hold, so it also stays pressed with the touch far
  // outside its rect.
  EXPECT_TRUE(look->pressed);
  input->ScriptTouch(TouchPhase::Ended, {300, 300});
  Frame();
  EXPECT_FALSE(input->GetButton("Sell"));
  EXPECT_FALSE(look->pressed);

  // A touch that begins elsewhere and slides onto the button is no press.
  input->ScriptTouch(TouchPhase::Began, {300, 300});
  Frame();
  input->ScriptTouch(TouchPhase::Moved, {10, 10});
  Frame();
  EXPECT_FALSE(input->GetButton("Sell"));
}

TEST_F(OnScreenTest, OnlyTheTopmostButtonTakesThePress) {
  // Later siblings draw over earlier ones, children over parents, higher canvases over lower.
  SceneObject* low = scene.CreateObject("low");
  low->Add<UiCanvas>()->sortOrder = 0;
  SceneObject* high = scene.CreateObject("high");
  high->Add<UiCanvas>()->sortOrder = 5;
  Button("OnTop", high, 0, 0);  // made first, but its canvas draws last
  Button("Under", low, 0, 0);
  OnScreenButton* parent = Button("Parent", low, 400, 0);
  // SetPosition() is in world space, so the child covers its parent exactly instead of landing at
  // x = 800.
  Button("Child", &parent->Object(), 400, 0);
  Button("First", low, 0, 400);
  Button("Second", low, 0, 400);
  scene.Begin();

  struct Case {
    glm::vec2 at;
    const char* pressed;
    const char* notPressed;
  };
  const Case cases[] = {
      {{10, 10}, "OnTop", "Under"},
      {{410, 10}, "Child", "Parent"},
      {{10, 410}, "Second", "First"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pressed);
    Tap(c.at);
    Frame();
    EXPECT_TRUE(input->GetButtonDown(c.pressed));
    EXPECT_FALSE(input->GetButtonDown(c.notPressed));
    // Lets the tap's end pass, so the next case starts with no touch down.
    Frame();
  }

  // Hidden or disabled buttons are not there to be touched.
  scene.Find("OnTop")->SetActive(false);
  // The same point went to OnTop in the first case; with that object inactive the button below it
  // takes the press.
  Tap({10, 10});
  Frame();
  EXPECT_TRUE(input->GetButtonDown("Under"));
}

TEST_F(OnScreenTest, DisabledBindingOrNonInteractableButtonPressesNothing) {
  OnScreenButton* upgrade = Button("Upgrade", nullptr, 0, 0);
  Button("Beneath", nullptr, 0, 200);
  // Made after Beneath with the same rect, so it lies on top. The flag sits on a UiButton beside
  // the OnScreenButton, which has to heed it.
  Button("Blocked", nullptr, 0, 200)->Object().Add<UiButton>()->interactable = false;
  scene.Begin();

  // A disabled binding must stop the hold as well as the press: neither Input nor the button
  // itself may report one.
  input->SetButtonBindingEnabled("Upgrade", false);
  input->ScriptTouch(TouchPhase::Began, {10, 10});
  Frame();
  EXPECT_FALSE(input->GetButtonDown("Upgrade"));
  EXPECT_FALSE(input->GetButton("Upgrade"));
  EXPECT_FALSE(upgrade->IsHeld());
  // The touch ends before the binding comes back, so the press checked next can only come from a
  // new touch.
  input->ScriptTouch(TouchPhase::Ended, {10, 10});
  Frame();

  input->SetButtonBindingEnabled("Upgrade", true);
  Tap({10, 10});
  Frame();
  EXPECT_TRUE(input->GetButtonDown("Upgrade"));
  Frame();

  // The inert button on top swallows the touch: nothing beneath is pressed through it.
  Tap({10, 210});
  Frame();
  EXPECT_FALSE(input->GetButtonDown("Blocked"));
  EXPECT_FALSE(input->GetButtonDown("Beneath"));
}

TEST_F(OnScreenTest, ButtonWithoutANameUsesItsUiButtonsName) {
  SceneObject* o = Rect("music", nullptr, 0, 0, 80, 80);
  o->Add<UiButton>()->name = "Music";
  // buttonName is left unset here, which makes the button fall back to the UiButton's name. The
  // object's own name, "music", differs in case and is not the one checked.
  o->Add<OnScreenButton>();
  scene.Begin();
  Tap({5, 5});
  Frame();
  EXPECT_TRUE(input->GetButtonDown("Music"));
}

TEST_F(OnScreenTest, StickDragFeedsTheAxesAndReturnsToZero) {
  Button("Sell", nullptr, 0, 0);  // under the stick: a drag there must not press it
  // Made after Sell, so the stick lies on top and takes the touch at the point where they overlap.
  SceneObject* area = Rect("stick", nullptr, 0, 0, 300, 300);  // centre (150, 150)
  OnScreenStick* stick = area->Add<OnScreenStick>();
  scene.Begin();

  input->ScriptTouch(TouchPhase::Began, {150, 150});
  Frame();
  EXPECT_FALSE(input->GetButtonDown("Sell"));
  EXPECT_TRUE(stick->IsDragging());
  EXPECT_FLOAT_EQ(input->GetAxis("Horizontal"), 0);

  struct Case {
    glm::vec2 at;
    glm::vec2 axes;
  };
  // The radius is 90, so x = 195 gives (195 - 150) / 90 = 0.5 and y = 60 gives (60 - 150) / 90 =
  // -1. The last offset, (900, 900), is ten radii along each axis and is cut to length 1, about
  // 0.7071 on each.
  const Case cases[] = {
      {{195, 150}, {0.5f, 0}},                               // half the radius to the right
      {{150, 60}, {0, -1}},                                  // exactly the radius down
      {{150 + 900, 150 + 900}, {0.70710677f, 0.70710677f}},  // far out: clamped to length 1
  };
  for (const Case& c : cases) {
    input->ScriptTouch(TouchPhase::Moved, c.at);
    Frame();
    EXPECT_NEAR(input->GetAxis("Horizontal"), c.axes.x, 1e-5f);
    EXPECT_NEAR(input->GetAxis("Vertical"), c.axes.y, 1e-5f);
    // The knob's offset is the clamped axes times the radius: 0.5 puts it 45 to the right, and the
    // far drag leaves it 90 from the centre.
    EXPECT_NEAR(glm::length(stick->KnobOffset() - c.axes * 90.0f), 0, 1e-3f);
  }

  input->ScriptTouch(TouchPhase::Ended, {1050, 1050});
  Frame();
  EXPECT_FLOAT_EQ(input->GetAxis("Horizontal"), 0);
  EXPECT_FLOAT_EQ(input->GetAxis("Vertical"), 0);
  EXPECT_EQ(stick->KnobOffset(), glm::vec2(0));
  EXPECT_FALSE(input->GetButton("Sell"));

  // The stick and a scripted axis combine: the larger one wins.
  input->ScriptSetAxis("Horizontal", -0.3f);
  input->ScriptTouch(TouchPhase::Began, {150, 150});
  Frame();
  input->ScriptTouch(TouchPhase::Moved, {240, 150});
  Frame();
  EXPECT_FLOAT_EQ(input->GetAxis("Horizontal"), 1.0f);
  input->ScriptTouch(TouchPhase::Moved, {168, 150});
  Frame();
  EXPECT_FLOAT_EQ(input->GetAxis("Horizontal"), -0.3f);
}

TEST_F(OnScreenTest, HidingTheStickWhileDraggedReleasesIt) {
  SceneObject* area = Rect("stick", nullptr, 0, 0, 200, 200);
  OnScreenStick* stick = area->Add<OnScreenStick>();
  stick->horizontalAxis = "Horizontal2";
  // An empty axis name switches that direction off. The drag of 90 straight up below would
  // otherwise read as a full 1 on "Vertical".
  stick->verticalAxis = "";
  scene.Begin();
  input->ScriptTouch(TouchPhase::Began, {100, 100});
  Frame();
  input->ScriptTouch(TouchPhase::Moved, {100, 190});
  Frame();
  EXPECT_FLOAT_EQ(input->GetAxis("Horizontal2"), 0);
  EXPECT_FLOAT_EQ(input->GetAxis("Vertical"), 0);  // the empty name feeds nothing
  input->ScriptTouch(TouchPhase::Moved, {145, 100});
  Frame();
  EXPECT_FLOAT_EQ(input->GetAxis("Horizontal2"), 0.5f);
  // No Ended is sent: going inactive must by itself zero the axis and bring the knob back, or the
  // figure would keep walking with the stick hidden.
  area->SetActive(false);
  Frame();
  EXPECT_FLOAT_EQ(input->GetAxis("Horizontal2"), 0);
  EXPECT_EQ(stick->KnobOffset(), glm::vec2(0));
}

TEST_F(OnScreenTest, SpriteAnimatorShowsPressedWhileHeldAndIdleOtherwise) {
  // Three separate shared sprites, because the checks below compare pointers, not names.
  auto idle = std::make_shared<Sprite>(Sprite{"idle"});
  auto pressed = std::make_shared<Sprite>(Sprite{"pressed"});
  auto muted = std::make_shared<Sprite>(Sprite{"muted"});
  OnScreenButton* button = Button("Music", nullptr, 0, 0);
  UiImage* image = button->Object().Add<UiImage>();
  ButtonSpriteAnimator* anim = button->Object().Add<ButtonSpriteAnimator>();
  anim->idleSprite = idle;
  anim->pressedSprite = pressed;
  scene.Begin();
  Frame();
  EXPECT_EQ(image->Sprite(), idle);

  input->ScriptTouch(TouchPhase::Began, {10, 10});
  Frame();
  EXPECT_EQ(image->Sprite(), pressed);
  // A toggle that changes its look while held shows the new look once released.
  anim->SetIdleSprite(muted);
  EXPECT_EQ(image->Sprite(), pressed);
  input->ScriptTouch(TouchPhase::Ended, {10, 10});
  Frame();
  EXPECT_EQ(image->Sprite(), muted);

  anim->SetIdleSprite(idle);  // not held: shows at once
  EXPECT_EQ(image->Sprite(), idle);
}

// A key mapped with KeyPress::AsTap acts as a tap on the button of that name, so whatever would
// stop a finger stops the key too. A name with no button on screen is pressed directly.
TEST_F(OnScreenTest, AKeyBoundToItsButtonPressesExactlyWhenATapOnTheButtonWould) {
  struct Case {
    const char* what;
    bool hidden, inert, covered;
    bool pressed;
  };
  const Case cases[] = {
      {"shown", false, false, false, true},
      {"hidden", true, false, false, false},
      {"not interactable", false, true, false, false},
      {"under another button", false, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets a scene and input of its own, so a hidden, inert or covered button can't
    // affect the next case.
    Scene s;
    Input* in = s.AddSystem<Input>();
    auto add = [&](const std::string& name, float x) {
      SceneObject* o = s.CreateObject(name);
      UiRect* r = o->Add<UiRect>();
      r->anchorMin = r->anchorMax = r->pivot = glm::vec2(0);
      r->sizeDelta = {100, 50};
      o->SetPosition({x, 0, 0});
      o->Add<OnScreenButton>()->buttonName = name;
      return o;
    };
    SceneObject* wake = add("Wake", 0);
    if (c.inert) wake->Add<UiButton>()->interactable = false;
    // Added after Wake at the same place, so it lies on top and blocks the tap. Other stands apart
    // at x = 300 and covers nothing.
    if (c.covered) add("Cover", 0);
    add("Other", 300);
    s.Begin();
    if (c.hidden) wake->SetActive(false);
    in->MapKey(key::Num4, "Wake", KeyPress::AsTap);
    in->MapKey(key::Space, "Jump");  // no button of its own: a plain key press
    in->KeyEvent(key::Num4, true);
    in->KeyEvent(key::Space, true);
    in->BeginFrame();
    s.Step(1 / 60.0f);
    EXPECT_EQ(in->GetButtonDown("Wake"), c.pressed);
    EXPECT_EQ(in->GetButton("Wake"), c.pressed);
    EXPECT_TRUE(in->GetButtonDown("Jump"));
    EXPECT_FALSE(in->GetButtonDown("Cover")) << "a key presses only its own button";
  }
}
