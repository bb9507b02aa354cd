/*
 * Measures a label's text in whichever of two shared fonts `bold` selects.
 */
#include "platform/ui/UiText.h"

#include "platform/ui/Font.h"

namespace tl {

glm::vec2 UiText::PreferredSize() const {
  const Font& font = bold ? Font::DefaultBold() : Font::Default();
  return font.Measure(text_, fontSize);
}

}  // namespace tl
