#pragma once
#include <memory>
#include <string>

#include <glm/glm.hpp>

namespace tl {

// A picture for HUD images and sprite renderers. Sprites are drawn in code: a sprite names a
// procedural picture (`shape`) with a tint; the renderer turns that into pixels. Shared by
// pointer so the same sprite can sit on many images.
struct Sprite {
  std::string name;            // what the sprite shows, e.g. "coin", "bonus-3"
  std::string shape = "rect";  // procedural picture: "rect", "round", "circle", "icon:<id>", ...
  glm::vec4 color{1, 1, 1, 1};
  glm::vec4 accent{0, 0, 0, 1};  // second colour some shapes use
};
using SpriteRef = std::shared_ptr<const Sprite>;

}  // namespace tl
