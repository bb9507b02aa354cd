#pragma once

namespace tl {

// Where a block of text sits inside its rectangle: vertical band first, then horizontal.
enum class TextAlign {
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

}  // namespace tl
