#pragma once
#include <string>

#include <glm/glm.hpp>

#include "platform/core/Scene.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/TextAlign.h"

namespace tl {
class UiText;
class UiImage;
}  // namespace tl

namespace content {

// Small helpers that lay out HUD objects by anchor, pivot, position and size.
struct RectSpec {
  glm::vec2 anchor{0.5f};  // anchorMin = anchorMax = anchor
  glm::vec2 pivot{0.5f};
  glm::vec2 position{0};
  glm::vec2 size{100, 100};
};

tl::SceneObject* HudRect(tl::Scene& scene, tl::SceneObject* parent, const std::string& name,
                         const RectSpec& spec);
// Stretched over the whole parent.
tl::SceneObject* HudFill(tl::Scene& scene, tl::SceneObject* parent, const std::string& name);
tl::UiImage* AddImage(tl::SceneObject* o, tl::SpriteRef sprite, glm::vec4 color = glm::vec4(1));
tl::UiText* AddText(tl::SceneObject* o, const std::string& text, float size,
                    glm::vec4 color = glm::vec4(1),
                    tl::TextAlign align = tl::TextAlign::MiddleCenter, bool outline = true);
// A pressable HUD button that presses `buttonName`, with an optional caption.
tl::SceneObject* HudButton(tl::Scene& scene, tl::SceneObject* parent, const std::string& name,
                           const std::string& buttonName, const RectSpec& spec,
                           tl::SpriteRef sprite, const std::string& caption = "",
                           float captionSize = 30);

}  // namespace content
