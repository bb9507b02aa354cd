/*
 * Turns a touch position into a stick value of length 0 to 1, measured from the centre of the
 * object's UiRect. The stick registers with the scene's Input while enabled, and both enabling and
 * disabling put it back at rest.
 */
#include "platform/input/OnScreenStick.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/ui/UiRect.h"

namespace tl {

namespace {
constexpr float kDefaultRadius = 90;
}

float OnScreenStick::Radius() const {
  if (std::isfinite(radius) && radius > 0) return radius;
  // Shared by all sticks, so a bad radius is logged once per run, not on every drag.
  static bool reported = false;
  if (!reported) {
    reported = true;
    Log::Error("OnScreenStick: radius must be above 0 pixels; using " +
               std::to_string(static_cast<int>(kDefaultRadius)));
  }
  return kDefaultRadius;
}

bool OnScreenStick::HitTest(glm::vec2 screenPixels) const {
  if (!IsActiveAndEnabled()) return false;
  UiRect* rect = Object().Get<UiRect>();
  return rect && rect->Contains(screenPixels);
}

void OnScreenStick::Drag(glm::vec2 screenPixels) {
  const UiRect* rect = Object().Get<UiRect>();
  if (!rect) {
    Release();
    return;
  }
  const glm::vec4 r = rect->ScreenRect();
  const glm::vec2 centre(r.x + r.z * 0.5f, r.y + r.w * 0.5f);
  glm::vec2 v = (screenPixels - centre) / Radius();
  const float len = glm::length(v);
  // Scales the vector as a whole, so direction survives: with radius 90, 45 pixels right gives
  // (0.5, 0) and 180 gives (1, 0).
  if (len > 1) v /= len;
  value_ = v;
  dragging_ = true;
}

void OnScreenStick::Release() {
  value_ = glm::vec2(0);
  dragging_ = false;
}

void OnScreenStick::OnEnable() {
  Release();  // a copy of a stick that was being dragged starts at rest
  if (Input* input = GetScene().System<Input>()) input->Register(this);
}

void OnScreenStick::OnDisable() {
  Release();
  if (Input* input = GetScene().System<Input>()) input->Unregister(this);
}

}  // namespace tl
