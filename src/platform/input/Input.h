#pragma once
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/ObjectRef.h"
#include "platform/core/SceneSystem.h"

namespace tl {

class OnScreenButton;
class OnScreenStick;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// How a mapped key presses its button: always, or only as a tap on the button's on-screen
// control would (the control shown, interactable and not covered by another one).
enum class KeyPress { Always, AsTap };

// One finger on the screen as this frame sees it. Positions are pixels, bottom-left origin.
struct Touch {
  int id = 0;
  TouchPhase phase = TouchPhase::Canceled;
  glm::vec2 position{0};
  glm::vec2 deltaPosition{0};
};

// One event as a source handed it in (after the checks that drop or mend bad values), for a
// listener that writes a session down to replay it.
struct InputEvent {
  enum class Kind { Axis, Press, Touch, Key, MouseButton, MouseMove, Gamepad } kind;
  std::string name;  // axis or button
  float value = 0;   // axis
  int key = 0;
  bool down = false;  // key, mouse button
  TouchPhase phase = TouchPhase::Began;
  glm::vec2 position{0};  // touch, pointer, gamepad stick (x, y)
};

// The input state of the current frame, one per scene. Sources (scripts, keyboard, mouse,
// gamepad, on-screen controls) queue events between frames; BeginFrame turns them into a
// snapshot that every query of the frame reads, so all behaviours agree on what happened.
class Input : public SceneSystem {
 public:
  Input() = default;

  // Queries of the current frame.
  bool GetButtonDown(const std::string& name) const;  // pressed in this frame
  bool GetButton(const std::string& name) const;      // held in this frame
  float GetAxis(const std::string& name) const;       // -1..1; unknown or empty name reads 0
  glm::vec2 PointerPosition() const;                  // pixels, bottom-left origin
  int TouchCount() const { return static_cast<int>(touches_.size()); }
  Touch GetTouch(int index) const;

  // A disabled binding ignores presses of that button from every source.
  void SetButtonBindingEnabled(const std::string& name, bool enabled);
  bool IsButtonBindingEnabled(const std::string& name) const;

  // Call once per frame, before Scene::Step.
  void BeginFrame();

  // Scripted input (tests, the headless runner).
  void ScriptSetAxis(const std::string& name, float value);  // held until changed
  void ScriptPress(const std::string& name);                 // pressed in the next frame
  void ScriptTouch(TouchPhase phase, glm::vec2 position);    // drives touch 0
  // A finger of a real touch screen, by the screen's id for it; several at once work.
  void FingerEvent(int finger, TouchPhase phase, glm::vec2 position);

  // Hears every event of every source above, in the order they arrive; empty: nobody.
  void SetListener(std::function<void(const InputEvent&)> listener) {
    listener_ = std::move(listener);
  }

  // Desktop input. Keys are the engine's key codes (Keys.h); each window translates to them.
  void KeyEvent(int key, bool down);
  void MouseButton(bool down);  // the mouse acts as touch 0
  void MouseMove(glm::vec2 pixelsBottomLeft);
  void GamepadAxes(float lx, float ly);  // left stick; ly positive is up
  void MapKey(int key, const std::string& button,
              KeyPress how = KeyPress::Always);  // empty button unmaps the key
  const std::map<int, std::string>& KeyMap() const { return keyMap_; }

  // On-screen controls announce themselves while enabled.
  void Register(OnScreenButton* button);
  void Unregister(const OnScreenButton* button);
  void Register(OnScreenStick* stick);
  void Unregister(const OnScreenStick* stick);
  bool IsHeld(const OnScreenButton* button) const;  // its press is held by the touch

  // Below this the gamepad stick reads 0 (worn sticks rest slightly off centre).
  static constexpr float kGamepadDeadZone = 0.15f;

 private:
  static constexpr int kPointer = -1;  // the mouse and scripts: one touch between them
  struct TouchEvent {
    enum Kind { Down, Move, Up, Cancel } kind;
    glm::vec2 position;
    int source = kPointer;  // kPointer, or a finger's id
  };
  // A touch on the screen and the control it went to.
  struct ActiveTouch {
    int source = kPointer;
    Touch touch;
    Ref<OnScreenButton> button;
    Ref<OnScreenStick> stick;
  };

  void QueueTouch(TouchPhase phase, glm::vec2 position, int source);
  int FreeTouchId() const;
  void AdvanceTouch();
  void RouteTouch();
  void CollectButtons();
  void CollectAxes();
  void Offer(const std::string& axis, float value);
  void PruneControls();
  OnScreenStick* StickAt(glm::vec2 position) const;
  OnScreenButton* ButtonAt(glm::vec2 position) const;
  bool TapWouldPress(const std::string& name) const;

  void Tell(const InputEvent& e) const {
    if (listener_) listener_(e);
  }
  std::function<void(const InputEvent&)> listener_;

  // Raw state, written by the sources between frames.
  std::vector<TouchEvent> touchEvents_;
  std::vector<std::string> pendingPresses_;
  std::map<std::string, float> scriptAxes_;
  std::set<int> keysDown_;
  std::map<int, std::string> keyMap_;
  std::set<int> tapKeys_;
  std::vector<std::string> pendingTapPresses_;
  std::set<std::string> disabledBindings_;
  glm::vec2 rawPointer_{0};
  glm::vec2 gamepad_{0};
  bool mouseDown_ = false;

  // On-screen controls, and the touches with the control each one owns.
  std::vector<Ref<OnScreenButton>> buttons_;
  std::vector<Ref<OnScreenStick>> sticks_;
  std::vector<ActiveTouch> active_;

  // The snapshot of this frame.
  std::vector<Touch> touches_;
  std::set<std::string> down_;
  std::set<std::string> held_;
  std::map<std::string, float> axes_;
  glm::vec2 pointer_{0};
};

}  // namespace tl
