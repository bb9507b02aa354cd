#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/ui/GlyphQuad.h"
#include "platform/ui/TextAlign.h"

namespace tl {

class Font;

// The glyph quads of the texts drawn over the picture, laid out again only when a text, its
// font, size, rect or alignment changes. What a frame did not draw is dropped at its end.
class TextLayoutCache {
 public:
  const std::vector<GlyphQuad>& Get(uint64_t key, const Font& font, const std::string& text,
                                    float pixelSize, const glm::vec4& rect, TextAlign align);
  void EndFrame();
  size_t Layouts() const { return layouts_; }  // layouts made so far (the rest were reused)

 private:
  struct Entry {
    const Font* font = nullptr;
    std::string text;
    float pixelSize = 0;
    glm::vec4 rect{0};
    TextAlign align{};
    std::vector<GlyphQuad> glyphs;
    bool used = false;
  };
  std::unordered_map<uint64_t, Entry> entries_;
  size_t layouts_ = 0;
};

}  // namespace tl
