#pragma once
#include <string>

#include <glm/glm.hpp>

#include "platform/ui/TextStyle.h"

namespace tl {

// A label drawn in the current GUI pass. `rect` is x, y, w, h in pixels from the top-left of
// the screen, as GUI coordinates go.
struct GuiLabel {
  glm::vec4 rect{0};
  std::string text;
  TextStyle style;

  // The same rectangle in HUD space (bottom-left origin) for a screen `screenHeight` high.
  glm::vec4 ScreenRect(int screenHeight) const {
    return {rect.x, static_cast<float>(screenHeight) - rect.y - rect.w, rect.z, rect.w};
  }
};

}  // namespace tl
