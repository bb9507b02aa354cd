#pragma once
#include <glm/glm.hpp>

#include "platform/ui/TextAlign.h"

namespace tl {

// Look of an immediate-mode label.
struct TextStyle {
  // The label's placement is the text layout's own; the short spellings keep
  // `TextStyle::LowerLeft` reading as it does at the call sites.
  using Anchor = TextAlign;
  static constexpr Anchor UpperLeft = TextAlign::UpperLeft;
  static constexpr Anchor UpperCenter = TextAlign::UpperCenter;
  static constexpr Anchor UpperRight = TextAlign::UpperRight;
  static constexpr Anchor MiddleLeft = TextAlign::MiddleLeft;
  static constexpr Anchor MiddleCenter = TextAlign::MiddleCenter;
  static constexpr Anchor MiddleRight = TextAlign::MiddleRight;
  static constexpr Anchor LowerLeft = TextAlign::LowerLeft;
  static constexpr Anchor LowerCenter = TextAlign::LowerCenter;
  static constexpr Anchor LowerRight = TextAlign::LowerRight;
  Anchor alignment = UpperLeft;
  int fontSize = 16;  // pixels
  glm::vec4 color{1, 1, 1, 1};

  TextAlign TextAlignment() const { return alignment; }
};

}  // namespace tl
