#pragma once
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/FontTextures.h"
#include "platform/render/RenderStats.h"
#include "platform/render/SpriteBatch.h"
#include "platform/render/TextLayoutCache.h"

namespace tl {

class Font;
class Scene;
class SceneObject;

// The HUD over the 3D picture: every active UiImage and UiText under an active UiCanvas,
// canvases by sort order, objects in hierarchy order (parents under children), faded by their
// group alpha; then the immediate-mode GUI labels of this frame's GUI pass.
class HudPass {
 public:
  void Draw(Scene& scene, SpriteBatch& batch, RenderStats& stats);
  void Release() { fonts_.Release(); }

 private:
  void DrawTree(const SceneObject& object, float parentAlpha, SpriteBatch& batch);
  // `key` names the text from frame to frame, so its layout is reused while it stays the same.
  void DrawText(uint64_t key, const Font& font, const std::string& text, float pixelSize,
                const glm::vec4& rect, TextAlign align, const glm::vec4& color,
                const glm::vec4& outline, float outlineWidth, SpriteBatch& batch);

  FontTextures fonts_;
  TextLayoutCache texts_;
  glm::ivec2 lastScreen_{0};
};

}  // namespace tl
