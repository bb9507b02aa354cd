#pragma once
#include <string>

#include <glm/glm.hpp>

#include "platform/ui/Sprite.h"

namespace game {

// One entry of the bonus catalogue, as the bonus pop-up shows it.
struct Bonus {
  std::string _Title;
  std::string _Description;
  tl::SpriteRef _Icon;
  glm::vec4 _Color{1, 1, 1, 1};
};

}  // namespace game
