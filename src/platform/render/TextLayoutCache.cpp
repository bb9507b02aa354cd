/*
 * Reuses glyph layouts by key: Get marks an entry as used, and EndFrame erases the unmarked ones
 * and clears the other marks.
 */
#include "platform/render/TextLayoutCache.h"

#include "platform/ui/Font.h"

namespace tl {

// The reference holds until EndFrame erases the entry or a Get with the same key changes it;
// adding other keys does not move it.
const std::vector<GlyphQuad>& TextLayoutCache::Get(uint64_t key, const Font& font,
                                                   const std::string& text, float pixelSize,
                                                   const glm::vec4& rect, TextAlign align) {
  Entry& e = entries_[key];
  e.used = true;
  if (e.font == &font && e.pixelSize == pixelSize && e.rect == rect && e.align == align &&
      e.text == text)
    return e.glyphs;
  e.font = &font;
  e.text = text;
  e.pixelSize = pixelSize;
  e.rect = rect;
  e.align = align;
  e.glyphs = font.LayoutInRect(text, pixelSize, rect, align);
  ++layouts_;
  return e.glyphs;
}

void TextLayoutCache::EndFrame() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (!it->second.used) {
      it = entries_.erase(it);
    } else {
      it->second.used = false;
      ++it;
    }
  }
}

}  // namespace tl
