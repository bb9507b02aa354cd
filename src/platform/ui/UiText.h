#pragma once
#include <string>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/ui/TextAlign.h"

namespace tl {

// A text label laid out inside the object's UiRect.
class UiText : public Cloneable<UiText> {
 public:
  using Align = TextAlign;

  float fontSize = 32;  // pixels from the lowest descender to the highest ascender
  glm::vec4 color{1};
  Align align = Align::MiddleCenter;
  bool bold = false;
  glm::vec4 outlineColor{0, 0, 0, 0};  // alpha 0: no outline
  float outlineWidth = 2;              // pixels

  const std::string& Text() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }
  // Width and height of the text at `fontSize` in the default (or bold) font.
  glm::vec2 PreferredSize() const;
  const char* TypeName() const override { return "UiText"; }

 private:
  std::string text_;
};

}  // namespace tl
