/*
 * Scales the font by room over measured width: at 30, a text 300 wide in a box of 200 gets 20.
 */
#include "content/FitTextWidth.h"

#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/ui/Font.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"

namespace content {

void FitTextWidth::OnLateFrame() {
  auto* text = Object().Get<tl::UiText>();
  const auto* rect = Object().Get<tl::UiRect>();
  if (!text || !rect || text->Text().empty()) return;
  const tl::Font& font = text->bold ? tl::Font::DefaultBold() : tl::Font::Default();
  // Measured at `largest`, not at the current size, so the font grows back when the text gets
  // shorter.
  const float width = font.Measure(text->Text(), largest).x;
  const float room = rect->Size().x;
  text->fontSize = width > room && width > 0 ? std::max(smallest, largest * room / width) : largest;
}

}  // namespace content
