#pragma once
#include <string>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/input/AxisNames.h"

namespace tl {

// The on-screen move stick. Sits on a HUD object with a UiRect; a touch that begins inside the
// rect drags the knob, and the knob's offset from the rect's centre, over `radius` and clamped
// to length 1, feeds the two named axes. Lifting the finger returns it to the centre.
class OnScreenStick : public Cloneable<OnScreenStick> {
 public:
  std::string horizontalAxis = axes::kHorizontal;
  std::string verticalAxis = axes::kVertical;
  float radius = 90;  // pixels of knob travel for a full push

  glm::vec2 KnobOffset() const { return Value() * Radius(); }  // pixels, for drawing
  glm::vec2 Value() const { return value_; }                   // each part -1..1, length <= 1
  bool IsDragging() const { return dragging_; }
  bool HitTest(glm::vec2 screenPixels) const;

  // Driven by the Input while a touch that began here is down.
  void Drag(glm::vec2 screenPixels);
  void Release();

  void OnEnable() override;
  void OnDisable() override;
  const char* TypeName() const override { return "OnScreenStick"; }

 private:
  float Radius() const;  // `radius`, or the default when the scene gave a bad one

  glm::vec2 value_{0};
  bool dragging_ = false;
};

}  // namespace tl
