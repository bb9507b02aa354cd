#pragma once
#include <glm/glm.hpp>

#include "platform/ui/TextAlign.h"

namespace tl {

// Look of an immediate-mode label.
struct TextStyle {
  enum Anchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
  };
  Anchor alignment = UpperLeft;
  int fontSize = 16;  // pixels
  glm::vec4 color{1, 1, 1, 1};

  // The same placement for the text layout (both enums list the nine spots in one order).
  TextAlign TextAlignment() const { return static_cast<TextAlign>(alignment); }
};

}  // namespace tl
