/*
 * Gathers key, mouse, gamepad, finger and scripted input as it arrives and turns it, once per
 * BeginFrame, into the touches, buttons and axes that the queries read. The steps of BeginFrame
 * depend on their order: touches advance first, routing then gives them to on-screen controls,
 * queues button presses and drags sticks, and the button and axis steps read the results. Queued
 * presses are used up by one frame, while keys down, scripted axes and the gamepad vector last
 * until they change. Button bindings are also checked at query time, so switching one takes effect
 * within the frame.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/input/AxisNames.h"
#include "platform/input/HudOrder.h"
#include "platform/input/Keys.h"
#include "platform/input/OnScreenButton.h"
#include "platform/input/OnScreenStick.h"
#include "platform/ui/UiRect.h"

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
  // held_ may contain names whose binding is off, since keys and touches are collected without
  // that check. Switching a binding back on while its key is still down therefore makes the button
  // held again without a new press.
  return held_.count(name) != 0 && IsButtonBindingEnabled(name);
}

float Input::GetAxis(const std::string& name) const {
  if (name.empty()) return 0;
  auto it = axes_.find(name);
  // An axis that no source offered this frame reads as 0, the same as one at rest.
  return it == axes_.end() ? 0.0f : it->second;
}

glm::vec2 Input::PointerPosition() const { return pointer_; }

Touch Input::GetTouch(int index) const {
  // A bad index is logged and answered with a default Touch, so the caller gets a value but must
  // not take it for a real finger.
  if (index < 0 || index >= TouchCount()) {
    Log::Error("Input: touch " + std::to_string(index) + " asked for, but " +
               std::to_string(TouchCount()) + " on the screen");
    return Touch{};
  }
  return touches_[static_cast<size_t>(index)];
}

// Stores the names that are off, so a name never mentioned here counts as on. A press collected
// while its binding is off is dropped, not kept for later.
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
  // The value stays in force over later frames until it is set again; setting 0 ends its
  // influence. The listener is told the value before clamping, so 3 is reported as 3 but stored as
  // 1.
  scriptAxes_[name] = Clamp1(value);
  if (listener_) Tell({InputEvent::Kind::Axis, name, value});
}

void Input::ScriptPress(const std::string& name) {
  if (name.empty()) return;
  // Waits for the next CollectButtons, which makes the button both down and held for that one
  // frame. No release is needed.
  pendingPresses_.push_back(name);
  if (listener_) Tell({InputEvent::Kind::Press, name});
}

void Input::ScriptTouch(TouchPhase phase, glm::vec2 position) {
  if (!Finite(position.x) || !Finite(position.y)) {
    Log::Error("Input: scripted touch at a position that is not a number; ignored");
    return;
  }
  if (listener_) Tell({InputEvent::Kind::Touch, "", 0, 0, false, phase, position});
  QueueTouch(phase, position, kPointer);
}

void Input::FingerEvent(int finger, TouchPhase phase, glm::vec2 position) {
  if (!Finite(position.x) || !Finite(position.y) || finger < 0) return;
  QueueTouch(phase, position, finger);
}

// Turns a phase into a queued event for one source; AdvanceTouch later works out the phase that is
// reported. Stationary is queued as a move, which changes nothing if the position is the same.
void Input::QueueTouch(TouchPhase phase, glm::vec2 position, int source) {
  switch (phase) {
    case TouchPhase::Began: touchEvents_.push_back({TouchEvent::Down, position, source}); break;
    case TouchPhase::Moved:
    case TouchPhase::Stationary:
      touchEvents_.push_back({TouchEvent::Move, position, source});
      break;
    case TouchPhase::Ended: touchEvents_.push_back({TouchEvent::Up, position, source}); break;
    case TouchPhase::Canceled:
      touchEvents_.push_back({TouchEvent::Cancel, position, source});
      break;
  }
  // Updated at once, ahead of the queued event, so after the last touch is gone the pointer stays
  // where the last event put it.
  rawPointer_ = position;
}

void Input::KeyEvent(int key, bool down) {
  // The listener hears of repeats and unmapped keys too, because it is told before either is
  // filtered out.
  if (listener_) Tell({InputEvent::Kind::Key, "", 0, key, down});
  if (down) {
    // Key repeat arrives as further downs; only the first one is a press.
    if (!keysDown_.insert(key).second) return;
    auto it = keyMap_.find(key);
    if (it != keyMap_.end())
      (tapKeys_.count(key) ? pendingTapPresses_ : pendingPresses_).push_back(it->second);
  } else {
    keysDown_.erase(key);
  }
}

void Input::MouseButton(bool down) {
  if (listener_) Tell({InputEvent::Kind::MouseButton, "", 0, 0, down});
  // A repeated state is dropped here, so a second down cannot queue another touch event.
  if (down == mouseDown_) return;
  mouseDown_ = down;
  touchEvents_.push_back({down ? TouchEvent::Down : TouchEvent::Up, rawPointer_});
}

void Input::MouseMove(glm::vec2 pixelsBottomLeft) {
  if (!Finite(pixelsBottomLeft.x) || !Finite(pixelsBottomLeft.y)) return;
  if (listener_)
    Tell({InputEvent::Kind::MouseMove, "", 0, 0, false, TouchPhase::Began, pixelsBottomLeft});
  rawPointer_ = pixelsBottomLeft;
  // Without the button down a move only shifts the pointer; with it down it also drags the mouse's
  // touch.
  if (mouseDown_) touchEvents_.push_back({TouchEvent::Move, pixelsBottomLeft});
}

void Input::GamepadAxes(float lx, float ly) {
  if (listener_)
    Tell({InputEvent::Kind::Gamepad,
          "",
          0,
          0,
          false,
          TouchPhase::Began,
          {Finite(lx) ? lx : 0.0f, Finite(ly) ? ly : 0.0f}});
  glm::vec2 v(Finite(lx) ? Clamp1(lx) : 0.0f, Finite(ly) ? Clamp1(ly) : 0.0f);
  const float len = glm::length(v);
  // Returning here also keeps the division by len below away from zero when the stick is centred.
  if (len < kGamepadDeadZone) {
    gamepad_ = glm::vec2(0);
    return;
  }
  // Rescale past the dead zone so a small push still starts from 0, not from 0.15.
  const float scaled = std::min(1.0f, (len - kGamepadDeadZone) / (1.0f - kGamepadDeadZone));
  // Keeps the direction and replaces the length. With a dead zone of 0.15, a push of 0.575 along x
  // gives (0.575 - 0.15) / 0.85 = 0.5. A corner push of (1, 1) has length 1.41, is capped at 1 and
  // comes out as about (0.71, 0.71).
  gamepad_ = v / len * scaled;
}

void Input::MapKey(int key, const std::string& button, KeyPress how) {
  // Cleared first, so that mapping a key again without AsTap removes its old tap behaviour, and
  // unmapping leaves nothing behind.
  tapKeys_.erase(key);
  if (button.empty()) {
    keyMap_.erase(key);
    return;
  }
  keyMap_[key] = button;
  if (how == KeyPress::AsTap) tapKeys_.insert(key);
}

// ---- On-screen controls -----------------------------------------------------------------

void Input::Register(OnScreenButton* button) {
  Ref<OnScreenButton> ref(button);
  // Registering the same button twice keeps one entry.
  if (std::find(buttons_.begin(), buttons_.end(), ref) == buttons_.end()) buttons_.push_back(ref);
}

void Input::Unregister(const OnScreenButton* button) {
  buttons_.erase(std::remove_if(buttons_.begin(), buttons_.end(),
                                [&](const Ref<OnScreenButton>& r) { return r.Get() == button; }),
                 buttons_.end());
  // Fingers on the button let go of it but stay on the screen as touches; they do not move on to
  // another control, since routing picks one only when a touch begins.
  for (ActiveTouch& a : active_)
    if (a.button.Get() == button) a.button = nullptr;
}

void Input::Register(OnScreenStick* stick) {
  Ref<OnScreenStick> ref(stick);
  if (std::find(sticks_.begin(), sticks_.end(), ref) == sticks_.end()) sticks_.push_back(ref);
}

void Input::Unregister(const OnScreenStick* stick) {
  sticks_.erase(std::remove_if(sticks_.begin(), sticks_.end(),
                               [&](const Ref<OnScreenStick>& r) { return r.Get() == stick; }),
                sticks_.end());
  for (ActiveTouch& a : active_)
    if (a.stick.Get() == stick) a.stick = nullptr;
}

// Needs both the name to be held and a finger on this very button. A key that holds the same name
// therefore does not make the on-screen button look pressed.
bool Input::IsHeld(const OnScreenButton* button) const {
  if (!button || !GetButton(button->ButtonName())) return false;
  for (const ActiveTouch& a : active_)
    if (a.button.Get() == button) return true;
  return false;
}

void Input::PruneControls() {
  buttons_.erase(std::remove_if(buttons_.begin(), buttons_.end(),
                                [](const Ref<OnScreenButton>& r) { return !r.Live(); }),
                 buttons_.end());
  sticks_.erase(std::remove_if(sticks_.begin(), sticks_.end(),
                               [](const Ref<OnScreenStick>& r) { return !r.Live(); }),
                sticks_.end());
}

// Returns the stick drawn topmost among those hit, or null. Registration order does not matter
// unless neither is drawn above the other, when the earlier one stays.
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

// Tells whether a finger put down on the centre of a button with this name would press it,
// following the same precedence as RouteTouch: a stick there wins, then the topmost button. One
// passing button is enough when several share the name.
bool Input::TapWouldPress(const std::string& name) const {
  for (const auto& r : buttons_) {
    OnScreenButton* b = r.Get();
    if (!b || b->ButtonName() != name || !b->IsActiveAndEnabled()) continue;
    const UiRect* rect = b->Object().Get<UiRect>();
    if (!rect) continue;
    const glm::vec4 sr = rect->ScreenRect();
    // ScreenRect is read as corner plus size: (100, 50, 80, 40) has its centre at (140, 70).
    const glm::vec2 centre(sr.x + sr.z / 2, sr.y + sr.w / 2);
    if (StickAt(centre)) continue;
    if (ButtonAt(centre) == b && b->AcceptsPress()) return true;
  }
  return false;
}

// ---- The frame --------------------------------------------------------------------------

void Input::BeginFrame() {
  PruneControls();
  AdvanceTouch();
  RouteTouch();
  CollectButtons();
  CollectAxes();
  // The first touch in the list leads while there is one, including the frame in which it ends;
  // otherwise the last raw position is used.
  pointer_ = touches_.empty() ? rawPointer_ : touches_.front().position;
}

int Input::FreeTouchId() const {
  // The lowest id no finger holds, as phones number them: one finger alone is always touch 0.
  for (int id = 0;; ++id) {
    // With ids 0 and 2 taken this returns 1. A touch that ended keeps its id for the frame that
    // reports it, so the number is free again from the next one.
    bool used = false;
    for (const ActiveTouch& a : active_) used = used || a.touch.id == id;
    if (!used) return id;
  }
}

void Input::AdvanceTouch() {
  // A touch that ended was reported for one frame; now it is gone.
  active_.erase(std::remove_if(active_.begin(), active_.end(),
                               [](const ActiveTouch& a) {
                                 return a.touch.phase == TouchPhase::Ended ||
                                        a.touch.phase == TouchPhase::Canceled;
                               }),
                active_.end());
  // Positions before this frame's events, index for index with active_. From here on touches are
  // only appended, so before[i] still matches every touch that did not begin in this frame.
  std::vector<glm::vec2> before;
  for (const ActiveTouch& a : active_) before.push_back(a.touch.position);
  std::vector<int> settled;  // sources whose phase this frame is decided
  std::vector<int> began;
  const auto has = [](const std::vector<int>& v, int s) {
    return std::find(v.begin(), v.end(), s) != v.end();
  };
  std::vector<TouchEvent> later;
  // A begin or an end takes a frame of its own, as a touch screen reports it: a finger's
  // events after one wait for the next frame, so a click within one frame is still seen to
  // begin and end. Each finger goes at its own pace.
  for (const TouchEvent& e : touchEvents_) {
    // A down and an up queued together show how this works: the down settles the source as Began
    // and the up goes to later. The next frame reports Ended, and the one after removes the touch.
    if (has(settled, e.source)) {
      later.push_back(e);
      continue;
    }
    auto it = std::find_if(active_.begin(), active_.end(),
                           [&](const ActiveTouch& a) { return a.source == e.source; });
    if (it == active_.end()) {
      if (e.kind != TouchEvent::Down) continue;  // a move or release with nothing pressed
      ActiveTouch a;
      a.source = e.source;
      a.touch.id = FreeTouchId();
      a.touch.phase = TouchPhase::Began;
      a.touch.position = e.position;
      active_.push_back(a);
      settled.push_back(e.source);
      began.push_back(e.source);
      continue;
    }
    Touch& t = it->touch;
    switch (e.kind) {
      case TouchEvent::Down:
      // A second down from a source already touching only moves its touch. Several moves in one
      // frame collapse into the last position.
      case TouchEvent::Move: t.position = e.position; break;
      case TouchEvent::Up:
        t.position = e.position;
        t.phase = TouchPhase::Ended;
        settled.push_back(e.source);
        break;
      case TouchEvent::Cancel:
        // Unlike an up, a cancel ignores the event's position and keeps the touch where it was.
        t.phase = TouchPhase::Canceled;
        settled.push_back(e.source);
        break;
    }
  }
  touchEvents_.swap(later);

  touches_.clear();
  for (size_t i = 0; i < active_.size(); ++i) {
    ActiveTouch& a = active_[i];
    Touch& t = a.touch;
    if (has(began, a.source)) {
      t.deltaPosition = glm::vec2(0);
    } else {
      // The whole distance covered in the frame, including a move that came just before the end.
      // Phases settled above are left alone; the others follow from whether this distance is
      // exactly zero.
      t.deltaPosition = t.position - before[i];
      if (!has(settled, a.source))
        t.phase = t.deltaPosition == glm::vec2(0) ? TouchPhase::Stationary : TouchPhase::Moved;
    }
    touches_.push_back(t);
  }
}

void Input::RouteTouch() {
  for (ActiveTouch& a : active_) {
    const Touch& t = a.touch;
    if (t.phase == TouchPhase::Began) {
      // Sticks claim their touches first: a drag that starts on the stick is never a press.
      // A stick another finger holds stays with that finger.
      a.button = nullptr;
      OnScreenStick* stick = StickAt(t.position);
      const bool held = std::any_of(active_.begin(), active_.end(), [&](const ActiveTouch& o) {
        return &o != &a && stick && o.stick.Get() == stick;
      });
      a.stick = held ? nullptr : stick;
      // Tests stick, not a.stick: a second finger on a stick that is already held gets neither the
      // stick nor a button beneath it.
      if (!stick) {
        // The topmost button takes the touch even when it cannot press, so nothing beneath it
        // is pressed through it.
        OnScreenButton* b = ButtonAt(t.position);
        if (b && b->AcceptsPress()) {
          a.button = b;
          pendingPresses_.push_back(b->ButtonName());
        }
      }
    }
    // Runs for a touch in its first frame too, so the stick follows the finger at once. On the
    // lifting frame the stick is released before CollectAxes reads it.
    const bool lifted = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    if (OnScreenStick* s = a.stick.Get()) {
      if (lifted || !s->IsActiveAndEnabled())
        s->Release();
      else
        s->Drag(t.position);
    }
    if (lifted) {
      a.button = nullptr;
      a.stick = nullptr;
    }
  }
}

void Input::CollectButtons() {
  down_.clear();
  held_.clear();
  for (const std::string& name : pendingPresses_) {
    if (!IsButtonBindingEnabled(name)) continue;
    down_.insert(name);
    // Also marked as held, so a key pressed and released between two frames still reads as held
    // for one.
    held_.insert(name);
  }
  pendingPresses_.clear();
  // Checked at the frame, not at the key event: what is on screen now decides.
  for (const std::string& name : pendingTapPresses_) {
    // A tap press that fails here is lost, because the queue is cleared below whatever the
    // outcome.
    if (!IsButtonBindingEnabled(name) || !TapWouldPress(name)) continue;
    down_.insert(name);
    held_.insert(name);
  }
  pendingTapPresses_.clear();
  for (int key : keysDown_) {
    auto it = keyMap_.find(key);
    if (it == keyMap_.end()) continue;
    // Tested anew each frame, so a tap key kept down stops holding its button once a tap could no
    // longer press it, for example when the button is covered.
    if (tapKeys_.count(key) && !TapWouldPress(it->second)) continue;
    held_.insert(it->second);
  }
  for (const ActiveTouch& a : active_)
    if (OnScreenButton* b = a.button.Get())
      if (b->IsActiveAndEnabled()) held_.insert(b->ButtonName());
  // Must come last: IsHeld looks the name up in held_, which is complete only now.
  for (const auto& r : buttons_)
    if (OnScreenButton* b = r.Get()) b->ShowHeld(IsHeld(b));
}

// The value furthest from 0 wins, and on a tie the first one offered stays. After a scripted 0.3,
// a key's -1 takes the axis, while a gamepad's 0.2 changes nothing.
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

  auto held = [&](int k) { return keysDown_.count(k) != 0 ? 1.0f : 0.0f; };
  // Either key of a pair gives 1, and both together still give 1. Opposite directions cancel out,
  // so A and D held at once offer 0.
  const float right = std::max(held(key::D), held(key::Right));
  const float left = std::max(held(key::A), held(key::Left));
  const float up = std::max(held(key::W), held(key::Up));
  const float down = std::max(held(key::S), held(key::Down));
  Offer(axes::kHorizontal, right - left);
  Offer(axes::kVertical, up - down);

  Offer(axes::kHorizontal, gamepad_.x);
  Offer(axes::kVertical, gamepad_.y);

  for (const auto& r : sticks_) {
    const OnScreenStick* s = r.Get();
    if (!s || !s->IsActiveAndEnabled()) continue;
    // Read after RouteTouch has dragged or released the sticks, so the value belongs to this
    // frame. A stick may leave an axis name empty, and Offer then skips it.
    const glm::vec2 v = s->Value();
    Offer(s->horizontalAxis, v.x);
    Offer(s->verticalAxis, v.y);
  }
}

}  // namespace tl
