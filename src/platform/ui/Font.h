#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/ui/GlyphQuad.h"
#include "platform/ui/TextAlign.h"

namespace tl {

// A TrueType font baked into an 8-bit alpha atlas, and the text layout on top of it.
// Sizes are pixel heights from the lowest descender to the highest ascender. A font that did
// not load measures every text as zero and lays out no glyphs; its atlas is one clear pixel.
class Font {
 public:
  static constexpr float kBasePixelSize = 40;  // atlas glyph size; other sizes scale it
  static constexpr const char* kDebianRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  static constexpr const char* kDebianBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

  Font();
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // Exactly this file; on failure logs an error naming it and leaves the font empty.
  bool LoadFile(const std::string& path);
  // The first that loads of: `preferred`, $TL_FONT ($TL_FONT_BOLD first for bold), the
  // Debian DejaVu font (bold, then regular). Logs an error for a named path that fails and,
  // when none loads, one error listing every path tried.
  bool Load(const std::string& preferred = "", bool bold = false);
  static std::vector<std::string> CandidatePaths(const std::string& preferred, bool bold);

  bool Loaded() const;
  const std::string& Path() const { return path_; }
  uint32_t Generation() const { return generation_; }  // bumps on every load: re-upload

  const std::vector<uint8_t>& AtlasPixels() const { return atlas_; }  // row 0 first
  int AtlasWidth() const { return atlasWidth_; }
  int AtlasHeight() const { return atlasHeight_; }

  float Ascent(float pixelSize) const;   // above the baseline, positive
  float Descent(float pixelSize) const;  // below the baseline, negative
  float LineHeight(float pixelSize) const;

  // Glyph quads with the first baseline starting at `origin`; '\n' starts a line below.
  std::vector<GlyphQuad> Layout(const std::string& text, float pixelSize,
                                glm::vec2 origin = {0, 0}) const;
  // Glyph quads placed inside rect (x, y, w, h, y up) by `align`, each line aligned alone.
  std::vector<GlyphQuad> LayoutInRect(const std::string& text, float pixelSize,
                                      const glm::vec4& rect, TextAlign align) const;
  // Widest line's advance width, and the height of the block of lines.
  glm::vec2 Measure(const std::string& text, float pixelSize) const;

  // Shared fonts, loaded on first use from the default paths.
  static Font& Default();
  static Font& DefaultBold();
  // Paths to prefer for the shared fonts (a setting or argument); reloads those already loaded.
  static void SetDefaultPaths(const std::string& regular, const std::string& bold = "");

 private:
  struct Impl;
  struct Line {
    size_t begin, end;  // byte range in the text
    float width;
  };
  bool TryLoad(const std::string& path, std::string& why);
  void Clear();
  std::vector<Line> SplitLines(const std::string& text, float pixelSize) const;
  float LineWidth(const std::string& text, size_t begin, size_t end, float scale) const;
  void LayoutLine(const std::string& text, size_t begin, size_t end, float scale, glm::vec2 pen,
                  std::vector<GlyphQuad>& out) const;

  std::unique_ptr<Impl> impl_;
  std::string path_;
  uint32_t generation_ = 0;
  std::vector<uint8_t> atlas_{0};
  int atlasWidth_ = 1;
  int atlasHeight_ = 1;
};

}  // namespace tl
