#pragma once
#include <glm/glm.hpp>

#include "platform/render/RenderStats.h"
#include "platform/render/SpriteBatch.h"

namespace tl {

class Scene;

// SpriteRenderers in the 3D world: billboards turned to the camera or flat in their object's XY
// plane, depth-tested against the meshes, drawn back to front.
class WorldSpritePass {
 public:
  void Draw(const Scene& scene, const glm::mat4& view, const glm::mat4& viewProj,
            SpriteBatch& batch, RenderStats& stats);
};

}  // namespace tl
