#pragma once
#include <string>
#include <vector>

namespace tl {

// The procedural pictures sprites name by `shape`: plain shapes, and icons drawn from a few
// vector primitives in `color` with details in `accent`. Unknown names draw as a rounded rect.
class SpriteShapes {
 public:
  enum : int { kRect = 0, kRound = 1, kCircle = 2, kRing = 3, kGlyph = 4, kFirstIcon = 10 };
  static int Id(const std::string& shape);
  // Every name Id knows ("rect", "round", ..., "icon:coin", ...).
  static std::vector<std::string> Names();
  // The sprite fragment shader (no #version line). Built with `#define TL_SHAPE n` first it
  // draws only shape n, whatever the quads say.
  static const char* FragmentSource();
};

}  // namespace tl
