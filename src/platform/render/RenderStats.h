#pragma once
#include <cstddef>

namespace tl {

// What the last frame cost: for tests and benchmarks.
struct RenderStats {
  size_t drawCalls = 0;  // every glDraw* of the frame (sky, meshes, shadows, sprites, HUD)
  size_t meshDrawCalls = 0;
  size_t instances = 0;  // mesh instances drawn
  size_t triangles = 0;  // mesh triangles drawn (instances included)
  size_t blobShadows = 0;
  size_t worldSprites = 0;
  size_t hudQuads = 0;  // images and glyphs of the HUD pass and GUI labels
};

}  // namespace tl
