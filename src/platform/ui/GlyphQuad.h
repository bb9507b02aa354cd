#pragma once
#include <glm/glm.hpp>

namespace tl {

// One laid-out glyph. Positions are pixels with y up (HUD space); UVs address the font atlas
// with (0, 0) at its first byte, so a bitmap uploaded row by row needs no flip.
struct GlyphQuad {
  glm::vec2 min{0};           // bottom-left corner
  glm::vec2 max{0};           // top-right corner
  glm::vec2 uvBottomLeft{0};  // atlas UV at `min`
  glm::vec2 uvTopRight{0};    // atlas UV at `max`
};

}  // namespace tl
