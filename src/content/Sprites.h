#pragma once
#include <string>

#include <glm/glm.hpp>

#include "platform/ui/Sprite.h"

namespace content {

// A sprite of a procedural shape ("round", "circle", "icon:coin", ...), shared by name+colours.
tl::SpriteRef MakeSprite(const std::string& shape, const glm::vec4& color,
                         const glm::vec4& accent = {0, 0, 0, 1}, const std::string& name = "");

// The game's palette, so HUD and world read as one.
namespace palette {
inline constexpr glm::vec4 kPanel{0.13f, 0.16f, 0.22f, 0.78f};
inline constexpr glm::vec4 kPanelLight{1, 1, 1, 0.92f};
inline constexpr glm::vec4 kGold{1.0f, 0.78f, 0.16f, 1};
inline constexpr glm::vec4 kGreen{0.30f, 0.75f, 0.30f, 1};
inline constexpr glm::vec4 kOrange{0.98f, 0.55f, 0.15f, 1};
inline constexpr glm::vec4 kBlue{0.22f, 0.55f, 0.95f, 1};
inline constexpr glm::vec4 kPurple{0.60f, 0.38f, 0.92f, 1};
inline constexpr glm::vec4 kRed{0.90f, 0.28f, 0.25f, 1};
inline constexpr glm::vec4 kWhite{1, 1, 1, 1};
inline constexpr glm::vec4 kInk{0.10f, 0.10f, 0.14f, 1};
}  // namespace palette

}  // namespace content
