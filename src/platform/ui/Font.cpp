/*
 * Bakes printable ASCII and a few symbols from a TrueType file into a one-byte-per-pixel atlas at
 * kBasePixelSize, then lays out text at other sizes by scaling those glyphs. TryLoad prepares
 * everything in a new Impl and swaps it in on success, so a failed attempt leaves the previous
 * font in place until a caller clears it. Measuring and layout share SplitLines and the same
 * kerning and advance rules. Positions are y-up with the pen on the baseline, while atlas rows run
 * downward. The shared default fonts load on first use.
 */
#include "platform/ui/Font.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <unordered_map>

#include <stb_truetype.h>

#include "platform/core/Log.h"

namespace tl {

namespace {

// Beyond printable ASCII, a few symbols the HUD may want; kept only if the font has them.
constexpr int kSymbols[] = {0x00A9, 0x00B0, 0x00D7, 0x2022, 0x2026, 0x2190, 0x2191,
                            0x2192, 0x2193, 0x2605, 0x2713, 0x266A, 0x20AC};
constexpr int kFirstAscii = 32;
constexpr int kAsciiCount = 126 - 32 + 1;
constexpr glm::ivec2 kAtlasSizes[] = {
    {512, 512}, {1024, 512}, {1024, 1024}, {2048, 1024}, {2048, 2048}};

// Reads four bytes, highest first, without a bounds check; callers must know that at + 3 lies
// inside the data.
uint32_t Be32(const std::vector<unsigned char>& d, size_t at) {
  return (uint32_t(d[at]) << 24) | (uint32_t(d[at + 1]) << 16) | (uint32_t(d[at + 2]) << 8) |
         uint32_t(d[at + 3]);
}

// The table directory must lie inside the file: the rasteriser trusts every offset it reads.
bool TableDirectoryFits(const std::vector<unsigned char>& d, size_t at) {
  if (at + 12 > d.size()) return false;
  const uint32_t tag = Be32(d, at);
  if (tag != 0x00010000u && tag != 0x74727565u /*true*/ && tag != 0x4F54544Fu /*OTTO*/)
    return false;
  const size_t tables = (size_t(d[at + 4]) << 8) | d[at + 5];
  // The directory is a 12-byte header followed by 16 bytes per table, so ten tables need 172 bytes
  // from `at`.
  if (tables == 0 || at + 12 + 16 * tables > d.size()) return false;
  for (size_t i = 0; i < tables; ++i) {
    const size_t rec = at + 12 + 16 * i;
    // The sum is made in 64 bits because two large 32-bit values could wrap round and seem to fit.
    const uint64_t off = Be32(d, rec + 8), len = Be32(d, rec + 12);
    if (off + len > d.size()) return false;
  }
  return true;
}

bool LooksLikeFont(const std::vector<unsigned char>& d) {
  if (d.size() < 12) return false;
  if (Be32(d, 0) == 0x74746366u /*ttcf*/) {
    if (d.size() < 16) return false;
    // In a collection, bytes 12 to 15 hold the offset of the first font, which is also the one
    // TryLoad asks for with index 0.
    return TableDirectoryFits(d, Be32(d, 12));
  }
  return TableDirectoryFits(d, 0);
}

// Next code point of UTF-8 text; a malformed byte reads as U+FFFD and is skipped alone.
uint32_t NextCodepoint(const std::string& s, size_t& i) {
  // The caller must ensure i < s.size(). The index moves forward by at least one byte on each
  // path, so decoding loops end.
  const unsigned char c = static_cast<unsigned char>(s[i]);
  int extra = 0;
  uint32_t cp = 0;
  if (c < 0x80) {
    ++i;
    return c;
  } else if ((c & 0xE0) == 0xC0) {
    extra = 1, cp = c & 0x1F;
  } else if ((c & 0xF0) == 0xE0) {
    extra = 2, cp = c & 0x0F;
  } else if ((c & 0xF8) == 0xF0) {
    extra = 3, cp = c & 0x07;
  } else {
    ++i;
    return 0xFFFD;
  }
  // The last continuation byte sits at i + extra, so that index must still be inside the string.
  if (i + extra >= s.size()) {
    ++i;
    return 0xFFFD;
  }
  for (int k = 1; k <= extra; ++k) {
    const unsigned char n = static_cast<unsigned char>(s[i + k]);
    // A newline is not a continuation byte, so a sequence cut short at a line's end stops here and
    // cannot carry the index past that line.
    if ((n & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    // Each continuation byte adds six bits. For C3 A9, cp starts at 3, and (3 << 6) | 0x29 gives
    // 0xE9.
    cp = (cp << 6) | (n & 0x3F);
  }
  i += extra + 1;
  return cp;
}

}  // namespace

// The parsed font and its glyph tables. `info` keeps pointers into `ttf`, so those bytes must stay
// unchanged for as long as `info` is used.
struct Font::Impl {
  std::vector<unsigned char> ttf;
  stbtt_fontinfo info{};
  float ascent = 0, descent = 0, lineGap = 0;  // font units
  std::vector<stbtt_packedchar> chars;
  std::vector<int> glyphs;  // font glyph index per entry of `chars`, for kerning
  std::unordered_map<uint32_t, int> index;
  int fallback = -1;

  // Pixels per font unit. Descent is negative, so ascent 1900 and descent -500 span 2400 units,
  // and 24 px gives 0.01.
  float Scale(float px) const { return px / (ascent - descent); }
  int Find(uint32_t cp) const {
    auto it = index.find(cp);
    return it == index.end() ? fallback : it->second;
  }
};

Font::Font() = default;
Font::~Font() = default;

bool Font::Loaded() const { return impl_ != nullptr; }

// Leaves a single blank pixel as the atlas, so its size is never zero, and raises the generation
// because the atlas has changed.
void Font::Clear() {
  impl_.reset();
  path_.clear();
  atlas_.assign(1, 0);
  atlasWidth_ = atlasHeight_ = 1;
  ++generation_;
}

// On failure `why` holds a phrase that completes a log message beginning with the path, and no
// member has been touched.
bool Font::TryLoad(const std::string& path, std::string& why) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    why = "cannot be opened";
    return false;
  }
  auto impl = std::make_unique<Impl>();
  impl->ttf.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // The directory is checked before stb_truetype sees the bytes; data that fails gets -1, which
  // skips the init call as well.
  const int offset =
      LooksLikeFont(impl->ttf) ? stbtt_GetFontOffsetForIndex(impl->ttf.data(), 0) : -1;
  if (offset < 0 || !stbtt_InitFont(&impl->info, impl->ttf.data(), offset)) {
    why = "is not a TrueType font";
    return false;
  }
  int asc = 0, desc = 0, gap = 0;
  stbtt_GetFontVMetrics(&impl->info, &asc, &desc, &gap);
  // Scale divides by this span, so zero or less cannot be used.
  if (asc - desc <= 0) {
    why = "has no usable vertical metrics";
    return false;
  }
  impl->ascent = float(asc), impl->descent = float(desc), impl->lineGap = float(gap);

  std::vector<int> symbols;
  for (int cp : kSymbols)
    if (stbtt_FindGlyphIndex(&impl->info, cp) != 0) symbols.push_back(cp);
  // The array gets its full size before the ranges take pointers into it, as growing it later
  // would leave them dangling. ASCII fills entries 0 to 94 and the symbols follow from 95.
  impl->chars.assign(kAsciiCount + symbols.size(), stbtt_packedchar{});
  stbtt_pack_range ranges[2] = {};
  ranges[0].font_size = kBasePixelSize;
  ranges[0].first_unicode_codepoint_in_range = kFirstAscii;
  ranges[0].num_chars = kAsciiCount;
  ranges[0].chardata_for_range = impl->chars.data();
  ranges[1].font_size = kBasePixelSize;
  ranges[1].array_of_unicode_codepoints = symbols.data();
  ranges[1].num_chars = static_cast<int>(symbols.size());
  ranges[1].chardata_for_range = impl->chars.data() + kAsciiCount;
  // A font without the extra symbols is packed with the ASCII range alone.
  const int rangeCount = symbols.empty() ? 1 : 2;

  std::vector<uint8_t> pixels;
  glm::ivec2 size{0};
  // Sizes are tried from small to large and the first that holds all the glyphs wins. The buffer
  // is cleared each time so that a failed try leaves no pixels behind.
  for (glm::ivec2 s : kAtlasSizes) {
    pixels.assign(size_t(s.x) * size_t(s.y), 0);
    stbtt_pack_context pc;
    if (!stbtt_PackBegin(&pc, pixels.data(), s.x, s.y, 0, 1, nullptr)) continue;
    // Glyphs are drawn at twice the resolution each way, which keeps them smoother when scaled.
    // The packed offsets and advances remain in base-size pixels, so layout needs no correction.
    stbtt_PackSetOversampling(&pc, 2, 2);
    const int ok = stbtt_PackFontRanges(&pc, impl->ttf.data(), 0, ranges, rangeCount);
    stbtt_PackEnd(&pc);
    if (ok) {
      size = s;
      break;
    }
  }
  if (size.x == 0) {
    why = "does not fit in the largest glyph atlas";
    return false;
  }

  for (int i = 0; i < kAsciiCount; ++i) impl->index[uint32_t(kFirstAscii + i)] = i;
  for (size_t i = 0; i < symbols.size(); ++i)
    impl->index[uint32_t(symbols[i])] = kAsciiCount + static_cast<int>(i);
  // Kerning works on the font's own glyph numbers, not on positions in `chars`, so they are looked
  // up once here.
  impl->glyphs.resize(impl->chars.size());
  for (const auto& [cp, i] : impl->index)
    impl->glyphs[i] = stbtt_FindGlyphIndex(&impl->info, int(cp));
  // '?' is in the ASCII range, so at() finds it and unknown characters have an entry to fall back
  // on.
  impl->fallback = impl->index.at('?');

  // Nothing below can reject the font, so the old one is replaced here.
  impl_ = std::move(impl);
  path_ = path;
  atlas_ = std::move(pixels);
  atlasWidth_ = size.x;
  atlasHeight_ = size.y;
  ++generation_;
  return true;
}

// Unlike Load, this tries no other file: a failure drops even a font that was loaded before.
bool Font::LoadFile(const std::string& path) {
  std::string why;
  if (TryLoad(path, why)) return true;
  Log::Error("font " + path + " " + why + "; text will not show");
  Clear();
  return false;
}

// Lists the files in the order Load tries them. A bold request goes on to the regular fonts, so
// text may appear in the wrong weight rather than not at all.
std::vector<std::string> Font::CandidatePaths(const std::string& preferred, bool bold) {
  std::vector<std::string> out;
  const auto add = [&out](const char* p) {
    // Unset variables arrive as null and are skipped, as are empty paths and repeats, so no file
    // is tried twice.
    if (p && *p && std::find(out.begin(), out.end(), p) == out.end()) out.emplace_back(p);
  };
  add(preferred.c_str());
  if (bold) {
    add(std::getenv("TL_FONT_BOLD"));
    add(kDebianBold);
  }
  add(std::getenv("TL_FONT"));
  add(kDebianRegular);
  return out;
}

bool Font::Load(const std::string& preferred, bool bold) {
  // Paths chosen by the caller or the environment get their own error when they fail. The built-in
  // ones are mentioned only if nothing loads.
  const auto isNamed = [&](const std::string& p) {
    const char* env = std::getenv("TL_FONT");
    const char* envBold = bold ? std::getenv("TL_FONT_BOLD") : nullptr;
    return p == preferred || (env && p == env) || (envBold && p == envBold);
  };
  std::string tried;
  for (const std::string& p : CandidatePaths(preferred, bold)) {
    std::string why;
    if (TryLoad(p, why)) return true;
    if (isNamed(p)) Log::Error("font " + p + " " + why + "; trying the next font");
    tried += (tried.empty() ? "" : ", ") + p + " (" + why + ")";
  }
  Log::Error("no font could be loaded; tried " + tried + "; text will not show");
  Clear();
  return false;
}

float Font::Ascent(float px) const { return impl_ ? impl_->ascent * impl_->Scale(px) : 0; }
// Negative for a font that reaches below the baseline, so callers subtract it to get a height.
float Font::Descent(float px) const { return impl_ ? impl_->descent * impl_->Scale(px) : 0; }
float Font::LineHeight(float px) const {
  return impl_ ? (impl_->ascent - impl_->descent + impl_->lineGap) * impl_->Scale(px) : 0;
}

// Adds up advances and kerning over the bytes from begin to end. impl_ is not checked here, so
// callers must have a loaded font.
float Font::LineWidth(const std::string& text, size_t begin, size_t end, float px) const {
  // Two scales are needed: k takes baked pixels to the wanted size, and `scale` takes font units,
  // used by kerning, to the same size.
  const float k = px / kBasePixelSize, scale = impl_->Scale(px);
  float w = 0;
  int prev = -1;
  for (size_t i = begin; i < end;) {
    const int g = impl_->Find(NextCodepoint(text, i));
    if (g < 0) continue;
    if (prev >= 0)
      w += float(stbtt_GetGlyphKernAdvance(&impl_->info, impl_->glyphs[prev], impl_->glyphs[g])) *
           scale;
    w += impl_->chars[g].xadvance * k;
    prev = g;
  }
  return w;
}

// Returns at least one line, so lines.size() - 1 cannot wrap below zero. A final newline adds an
// empty line: "a\n" gives the byte ranges 0-1 and 2-2.
std::vector<Font::Line> Font::SplitLines(const std::string& text, float px) const {
  std::vector<Line> lines;
  size_t begin = 0;
  for (;;) {
    const size_t nl = text.find('\n', begin);
    const size_t end = nl == std::string::npos ? text.size() : nl;
    lines.push_back({begin, end, LineWidth(text, begin, end, px)});
    if (nl == std::string::npos) break;
    begin = nl + 1;
  }
  return lines;
}

// Must advance the pen exactly as LineWidth does, or centred and right-aligned lines would be
// placed from the wrong width.
void Font::LayoutLine(const std::string& text, size_t begin, size_t end, float px, glm::vec2 pen,
                      std::vector<GlyphQuad>& out) const {
  const float k = px / kBasePixelSize, scale = impl_->Scale(px);
  const glm::vec2 atlas{static_cast<float>(atlasWidth_), static_cast<float>(atlasHeight_)};
  int prev = -1;
  for (size_t i = begin; i < end;) {
    const int g = impl_->Find(NextCodepoint(text, i));
    if (g < 0) continue;
    if (prev >= 0)
      pen.x +=
          float(stbtt_GetGlyphKernAdvance(&impl_->info, impl_->glyphs[prev], impl_->glyphs[g])) *
          scale;
    const stbtt_packedchar& c = impl_->chars[g];
    // A space has no pixels and makes no quad, but it still advances the pen below.
    if (c.x1 > c.x0 && c.y1 > c.y0) {
      GlyphQuad q;
      // With the pen at y = 100, k = 0.5, yoff = -20 and yoff2 = 2, the quad runs from 99 to 110.
      q.min = {pen.x + c.xoff * k, pen.y - c.yoff2 * k};  // atlas offsets are y-down
      q.max = {pen.x + c.xoff2 * k, pen.y - c.yoff * k};
      // The larger atlas row is the bottom of the glyph, so y1 belongs to the bottom-left corner.
      q.uvBottomLeft = glm::vec2(float(c.x0), float(c.y1)) / atlas;
      q.uvTopRight = glm::vec2(float(c.x1), float(c.y0)) / atlas;
      out.push_back(q);
    }
    pen.x += c.xadvance * k;
    prev = g;
  }
}

std::vector<GlyphQuad> Font::Layout(const std::string& text, float px, glm::vec2 origin) const {
  std::vector<GlyphQuad> out;
  // Written as !(px > 0) so that NaN is refused along with zero and negative sizes.
  if (!impl_ || text.empty() || !(px > 0)) return out;
  const float lh = LineHeight(px);
  glm::vec2 pen = origin;
  for (const Line& l : SplitLines(text, px)) {
    LayoutLine(text, l.begin, l.end, px, pen, out);
    pen.y -= lh;
  }
  return out;
}

// The rect is x, y of the lower-left corner, then width and height. Text is neither wrapped nor
// clipped, so a block that is too large sticks out.
std::vector<GlyphQuad> Font::LayoutInRect(const std::string& text, float px, const glm::vec4& rect,
                                          TextAlign align) const {
  std::vector<GlyphQuad> out;
  if (!impl_ || text.empty() || !(px > 0)) return out;
  const std::vector<Line> lines = SplitLines(text, px);
  const float asc = Ascent(px), lh = LineHeight(px);
  const float blockH = (asc - Descent(px)) + float(lines.size() - 1) * lh;
  // The alignment value encodes a row and a column of three: 5 gives v = 1 and h = 2, the middle
  // row at the right edge.
  const int v = static_cast<int>(align) / 3, h = static_cast<int>(align) % 3;
  // For a rect from 0 to 100 and a block 40 high, the middle row gives top = 70, so the text spans
  // 70 down to 30.
  const float top = v == 0   ? rect.y + rect.w
                    : v == 1 ? rect.y + (rect.w + blockH) * 0.5f
                             : rect.y + blockH;
  for (size_t i = 0; i < lines.size(); ++i) {
    const float w = lines[i].width;
    const float x = h == 0 ? rect.x : h == 1 ? rect.x + (rect.z - w) * 0.5f : rect.x + rect.z - w;
    LayoutLine(text, lines[i].begin, lines[i].end, px, {x, top - asc - float(i) * lh}, out);
  }
  return out;
}

glm::vec2 Font::Measure(const std::string& text, float px) const {
  if (!impl_ || text.empty() || !(px > 0)) return {0, 0};
  const std::vector<Line> lines = SplitLines(text, px);
  float w = 0;
  // The block is as wide as its widest line; the line gap counts between lines but not after the
  // last.
  for (const Line& l : lines) w = std::max(w, l.width);
  return {w, (Ascent(px) - Descent(px)) + float(lines.size() - 1) * LineHeight(px)};
}

namespace {
struct SharedFont {
  Font font;
  std::string path;
  bool tried = false;
};
// Function-local statics are built on first call, so the shared fonts do not depend on start-up
// order across files.
SharedFont& Shared(bool bold) {
  static SharedFont regular, boldFont;
  return bold ? boldFont : regular;
}
Font& SharedLoaded(bool bold) {
  SharedFont& s = Shared(bold);
  if (!s.tried) {
    // Set before loading so that a failure is not repeated, with its disk reads and log lines, on
    // each later call.
    s.tried = true;
    s.font.Load(s.path, bold);
  }
  return s.font;
}
}  // namespace

Font& Font::Default() { return SharedLoaded(false); }
Font& Font::DefaultBold() { return SharedLoaded(true); }

void Font::SetDefaultPaths(const std::string& regular, const std::string& bold) {
  for (bool b : {false, true}) {
    SharedFont& s = Shared(b);
    s.path = b ? bold : regular;
    // A font already in use reloads into the same object, so references handed out earlier stay
    // valid. One not yet used just keeps the path for its first load.
    if (s.tried) s.font.Load(s.path, b);
  }
}

}  // namespace tl
