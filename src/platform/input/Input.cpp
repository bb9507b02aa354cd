#include "platform/input/Input.h"

#include <algorithm>
#include <cmath>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include "platform/core/Log.h"
#include "platform/input/HudOrder.h"
#include "platform/input/OnScreenButton.h"
#include "platform/input/OnScreenStick.h"

namespace tl {

namespace {

bool Finite(float v) { return std::isfinite(v); }

float Clamp1(float v) { return std::clamp(v, -1.0f, 1.0f); }

}  // namespace

// ---- Queries ----------------------------------------------------------------------------

bool Input::GetButtonDown(const std::string& name) const {
  // Checked again here: a binding switched off during the frame silences the press at once.
  return down_.count(name) != 0 && IsButtonBindingEnabled(name);
}

bool Input::GetButton(const std::string& name) const {
  return held_.count(name) != 0 && IsButtonBindingEnabled(name);
}

float Input::GetAxis(const std::string& name) const {
  if (name.empty()) return 0;
  auto it = axes_.find(name);
  return it == axes_.end() ? 0.0f : it->second;
}

glm::vec2 Input::PointerPosition() const { return pointer_; }

Touch Input::GetTouch(int index) const {
  if (index < 0 || index >= TouchCount()) {
    Log::Error("Input: touch " + std::to_string(index) + " asked for, but " +
               std::to_string(TouchCount()) + " on the screen");
    return Touch{};
  }
  return touches_[static_cast<size_t>(index)];
}

void Input::SetButtonBindingEnabled(const std::string& name, bool enabled) {
  if (enabled)
    disabledBindings_.erase(name);
  else
    disabledBindings_.insert(name);
}

bool Input::IsButtonBindingEnabled(const std::string& name) const {
  return disabledBindings_.count(name) == 0;
}

// ---- Sources ----------------------------------------------------------------------------

void Input::ScriptSetAxis(const std::string& name, float value) {
  if (name.empty()) return;
  if (!Finite(value)) {
    Log::Error("Input: axis \"" + name + "\" given a value that is not a number; using 0");
    value = 0;
  }
  scriptAxes_[name] = Clamp1(value);
  if (listener_) Tell({InputEvent::Kind::Axis, name, value});
}

void Input::ScriptPress(const std::string& name) {
  if (name.empty()) return;
  pendingPresses_.push_back(name);
  if (listener_) Tell({InputEvent::Kind::Press, name});
}

void Input::ScriptTouch(TouchPhase phase, glm::vec2 position) {
  if (!Finite(position.x) || !Finite(position.y)) {
    Log::Error("Input: scripted touch at a position that is not a number; ignored");
    return;
  }
  if (listener_) Tell({InputEvent::Kind::Touch, "", 0, 0, false, phase, position});
  switch (phase) {
    case TouchPhase::Began: touchEvents_.push_back({TouchEvent::Down, position}); break;
    case TouchPhase::Moved:
    case TouchPhase::Stationary: touchEvents_.push_back({TouchEvent::Move, position}); break;
    case TouchPhase::Ended: touchEvents_.push_back({TouchEvent::Up, position}); break;
    case TouchPhase::Canceled: touchEvents_.push_back({TouchEvent::Cancel, position}); break;
  }
  rawPointer_ = position;
}

void Input::KeyEvent(int glfwKey, bool down) {
  if (listener_) Tell({InputEvent::Kind::Key, "", 0, glfwKey, down});
  if (down) {
    // Key repeat arrives as further downs; only the first one is a press.
    if (!keysDown_.insert(glfwKey).second) return;
    auto it = keyMap_.find(glfwKey);
    if (it != keyMap_.end()) pendingPresses_.push_back(it->second);
  } else {
    keysDown_.erase(glfwKey);
  }
}

void Input::MouseButton(bool down) {
  if (listener_) Tell({InputEvent::Kind::MouseButton, "", 0, 0, down});
  if (down == mouseDown_) return;
  mouseDown_ = down;
  touchEvents_.push_back({down ? TouchEvent::Down : TouchEvent::Up, rawPointer_});
}

void Input::MouseMove(glm::vec2 pixelsBottomLeft) {
  if (!Finite(pixelsBottomLeft.x) || !Finite(pixelsBottomLeft.y)) return;
  if (listener_) Tell({InputEvent::Kind::MouseMove, "", 0, 0, false, TouchPhase::Began, pixelsBottomLeft});
  rawPointer_ = pixelsBottomLeft;
  if (mouseDown_) touchEvents_.push_back({TouchEvent::Move, pixelsBottomLeft});
}

void Input::GamepadAxes(float lx, float ly) {
  if (listener_)
    Tell({InputEvent::Kind::Gamepad, "", 0, 0, false, TouchPhase::Began,
          {Finite(lx) ? lx : 0.0f, Finite(ly) ? ly : 0.0f}});
  glm::vec2 v(Finite(lx) ? Clamp1(lx) : 0.0f, Finite(ly) ? Clamp1(ly) : 0.0f);
  const float len = glm::length(v);
  if (len < kGamepadDeadZone) {
    gamepad_ = glm::vec2(0);
    return;
  }
  // Rescale past the dead zone so a small push still starts from 0, not from 0.15.
  const float scaled = std::min(1.0f, (len - kGamepadDeadZone) / (1.0f - kGamepadDeadZone));
  gamepad_ = v / len * scaled;
}

void Input::MapKey(int glfwKey, const std::string& button) {
  if (button.empty())
    keyMap_.erase(glfwKey);
  else
    keyMap_[glfwKey] = button;
}

// ---- On-screen controls -----------------------------------------------------------------

void Input::Register(OnScreenButton* button) {
  Ref<OnScreenButton> ref(button);
  if (std::find(buttons_.begin(), buttons_.end(), ref) == buttons_.end()) buttons_.push_back(ref);
}

void Input::Unregister(const OnScreenButton* button) {
  buttons_.erase(std::remove_if(buttons_.begin(), buttons_.end(),
                                [&](const Ref<OnScreenButton>& r) { return r.Get() == button; }),
                 buttons_.end());
  if (touchButton_.Get() == button) touchButton_ = nullptr;
}

void Input::Register(OnScreenStick* stick) {
  Ref<OnScreenStick> ref(stick);
  if (std::find(sticks_.begin(), sticks_.end(), ref) == sticks_.end()) sticks_.push_back(ref);
}

void Input::Unregister(const OnScreenStick* stick) {
  sticks_.erase(std::remove_if(sticks_.begin(), sticks_.end(),
                               [&](const Ref<OnScreenStick>& r) { return r.Get() == stick; }),
                sticks_.end());
  if (touchStick_.Get() == stick) touchStick_ = nullptr;
}

bool Input::IsHeld(const OnScreenButton* button) const {
  return button && touchButton_.Get() == button && GetButton(button->ButtonName());
}

void Input::PruneControls() {
  buttons_.erase(std::remove_if(buttons_.begin(), buttons_.end(),
                                [](const Ref<OnScreenButton>& r) { return !r.Live(); }),
                 buttons_.end());
  sticks_.erase(std::remove_if(sticks_.begin(), sticks_.end(),
                               [](const Ref<OnScreenStick>& r) { return !r.Live(); }),
                sticks_.end());
}

OnScreenStick* Input::StickAt(glm::vec2 position) const {
  OnScreenStick* best = nullptr;
  for (const auto& r : sticks_) {
    OnScreenStick* s = r.Get();
    if (s && s->HitTest(position) && (!best || DrawnAbove(s->Object(), best->Object()))) best = s;
  }
  return best;
}

OnScreenButton* Input::ButtonAt(glm::vec2 position) const {
  OnScreenButton* best = nullptr;
  for (const auto& r : buttons_) {
    OnScreenButton* b = r.Get();
    if (b && b->HitTest(position) && (!best || DrawnAbove(b->Object(), best->Object()))) best = b;
  }
  return best;
}

// ---- The frame --------------------------------------------------------------------------

void Input::BeginFrame() {
  PruneControls();
  AdvanceTouch();
  RouteTouch();
  CollectButtons();
  CollectAxes();
  pointer_ = touches_.empty() ? rawPointer_ : touches_.front().position;
}

void Input::AdvanceTouch() {
  // A touch that ended was reported for one frame; now it is gone.
  if (!touches_.empty() && (touches_.front().phase == TouchPhase::Ended ||
                            touches_.front().phase == TouchPhase::Canceled))
    touches_.clear();

  const glm::vec2 before = touches_.empty() ? glm::vec2(0) : touches_.front().position;
  bool phaseSet = false;
  size_t used = 0;
  // A begin or an end takes a frame of its own, as a touch screen reports it: events after
  // one wait for the next frame, so a click within one frame is still seen to begin and end.
  while (used < touchEvents_.size() && !phaseSet) {
    const TouchEvent& e = touchEvents_[used++];
    if (touches_.empty()) {
      if (e.kind != TouchEvent::Down) continue;  // a move or release with nothing pressed
      Touch t;
      t.id = 0;
      t.phase = TouchPhase::Began;
      t.position = e.position;
      touches_.push_back(t);
      phaseSet = true;
      continue;
    }
    Touch& t = touches_.front();
    switch (e.kind) {
      case TouchEvent::Down:
      case TouchEvent::Move: t.position = e.position; break;
      case TouchEvent::Up:
        t.position = e.position;
        t.phase = TouchPhase::Ended;
        phaseSet = true;
        break;
      case TouchEvent::Cancel:
        t.phase = TouchPhase::Canceled;
        phaseSet = true;
        break;
    }
  }
  touchEvents_.erase(touchEvents_.begin(), touchEvents_.begin() + static_cast<long>(used));

  if (touches_.empty()) return;
  Touch& t = touches_.front();
  if (t.phase == TouchPhase::Began && phaseSet) {
    t.deltaPosition = glm::vec2(0);
    return;
  }
  t.deltaPosition = t.position - before;
  if (!phaseSet) t.phase = t.deltaPosition == glm::vec2(0) ? TouchPhase::Stationary
                                                           : TouchPhase::Moved;
}

void Input::RouteTouch() {
  if (touches_.empty()) {
    touchButton_ = nullptr;
    if (OnScreenStick* s = touchStick_.Get()) s->Release();
    touchStick_ = nullptr;
    return;
  }
  const Touch& t = touches_.front();
  if (t.phase == TouchPhase::Began) {
    // Sticks claim their touches first: a drag that starts on the stick is never a press.
    touchButton_ = nullptr;
    touchStick_ = StickAt(t.position);
    if (!touchStick_) {
      // The topmost button takes the touch even when it cannot press, so nothing beneath it
      // is pressed through it.
      OnScreenButton* b = ButtonAt(t.position);
      if (b && b->AcceptsPress()) {
        touchButton_ = b;
        pendingPresses_.push_back(b->ButtonName());
      }
    }
  }
  const bool lifted = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
  if (OnScreenStick* s = touchStick_.Get()) {
    if (lifted || !s->IsActiveAndEnabled())
      s->Release();
    else
      s->Drag(t.position);
  }
  if (lifted) {
    touchButton_ = nullptr;
    touchStick_ = nullptr;
  }
}

void Input::CollectButtons() {
  down_.clear();
  held_.clear();
  for (const std::string& name : pendingPresses_) {
    if (!IsButtonBindingEnabled(name)) continue;
    down_.insert(name);
    held_.insert(name);
  }
  pendingPresses_.clear();
  for (int key : keysDown_) {
    auto it = keyMap_.find(key);
    if (it != keyMap_.end()) held_.insert(it->second);
  }
  if (OnScreenButton* b = touchButton_.Get())
    if (b->IsActiveAndEnabled()) held_.insert(b->ButtonName());
  for (const auto& r : buttons_)
    if (OnScreenButton* b = r.Get()) b->ShowHeld(IsHeld(b));
}

void Input::Offer(const std::string& axis, float value) {
  if (axis.empty()) return;
  auto it = axes_.find(axis);
  if (it == axes_.end())
    axes_[axis] = value;
  else if (std::fabs(value) > std::fabs(it->second))
    it->second = value;
}

void Input::CollectAxes() {
  axes_.clear();
  for (const auto& [name, value] : scriptAxes_) Offer(name, value);

  auto key = [&](int k) { return keysDown_.count(k) != 0 ? 1.0f : 0.0f; };
  const float right = std::max(key(GLFW_KEY_D), key(GLFW_KEY_RIGHT));
  const float left = std::max(key(GLFW_KEY_A), key(GLFW_KEY_LEFT));
  const float up = std::max(key(GLFW_KEY_W), key(GLFW_KEY_UP));
  const float down = std::max(key(GLFW_KEY_S), key(GLFW_KEY_DOWN));
  Offer("Horizontal", right - left);
  Offer("Vertical", up - down);

  Offer("Horizontal", gamepad_.x);
  Offer("Vertical", gamepad_.y);

  for (const auto& r : sticks_) {
    const OnScreenStick* s = r.Get();
    if (!s || !s->IsActiveAndEnabled()) continue;
    const glm::vec2 v = s->Value();
    Offer(s->horizontalAxis, v.x);
    Offer(s->verticalAxis, v.y);
  }
}

}  // namespace tl
