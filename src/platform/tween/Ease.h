#pragma once

namespace tl {

// Easing curves a tween can follow. The whole game runs on kDefaultEase because its
// behaviours never pick one.
enum class Ease {
  Linear,
  QuadIn,
  QuadOut,
  QuadInOut,
  CubicIn,
  CubicOut,
  CubicInOut,
  SineIn,
  SineOut,
  SineInOut,
  BackOut,
  BounceOut,
  ElasticOut,
};

inline constexpr Ease kDefaultEase = Ease::QuadOut;

}  // namespace tl
