/*
 * Loads a real system font and checks its atlas, its text measurements, the glyph quads it lays
 * out and their alignment in a rect, then checks what a font still offers after a failed load.
 * Failures are read back from the shared log, so the log has to be cleared before a load whose
 * messages are to be judged.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/core/Log.h"
#include "platform/ui/Font.h"
#include "support/TempDir.h"

using namespace tl;

namespace {

// Both the word and the path must be on the same line, so an error about another file does not
// count.
bool LoggedErrorNaming(const std::string& path) {
  for (const std::string& line : Log::All())
    if (line.find("error") != std::string::npos && line.find(path) != std::string::npos)
      return true;
  return false;
}

}  // namespace

TEST(FontTest, DebianFontBakesAnAtlasAndMeasuresText) {
  Log::SetEcho(false);
  Font font;
  ASSERT_TRUE(font.LoadFile(Font::kDebianRegular));
  ASSERT_GT(font.AtlasWidth() * font.AtlasHeight(), 1);
  ASSERT_EQ(font.AtlasPixels().size(), size_t(font.AtlasWidth() * font.AtlasHeight()));
  size_t inked = 0;
  // The comparison adds 0 or 1, so this counts pixels above half coverage; a blank atlas of the
  // right size would pass the checks before it but not this one.
  for (uint8_t p : font.AtlasPixels()) inked += p > 128;
  EXPECT_GT(inked, 1000u);

  const glm::vec2 small = font.Measure("Hello", 16), big = font.Measure("Hello", 32);
  EXPECT_GT(small.x, 0);
  EXPECT_NEAR(big.x, 2 * small.x, 0.5f);
  EXPECT_NEAR(small.y, 16, 1e-3f);
  // Two lines measure one font size plus one line advance, not two advances.
  EXPECT_NEAR(font.Measure("a\nb", 20).y, 20 + font.LineHeight(20), 1e-3f);

  const auto quads = font.Layout("Hello", 32, {10, 100});
  ASSERT_EQ(quads.size(), 5u);
  for (const GlyphQuad& q : quads) {
    EXPECT_LT(q.min.x, q.max.x);
    EXPECT_LT(q.min.y, q.max.y);
    EXPECT_LT(q.uvTopRight.y, q.uvBottomLeft.y);  // atlas rows run downward
    EXPECT_GE(q.uvBottomLeft.x, 0);
    EXPECT_LE(q.uvTopRight.x, 1);
  }
  // The origin given to Layout is the left end of the baseline with y up, so the top of 'H' is
  // expected near 100 + 0.73 * 32, about 123.
  EXPECT_GE(quads.front().min.x, 10);
  EXPECT_NEAR(quads.front().max.y, 100 + 0.73f * 32, 4);  // 'H' rises about a cap height

  // Alignment inside a rect: each band puts the block where it says.
  const glm::vec4 rect{0, 0, 400, 200};
  struct Case {
    TextAlign align;
    // The top of the text block, y up: 200 for the upper band, 100 + 32 / 2 = 116 for the middle
    // and 32 for the lower one.
    float expectLeft, expectTop;
  } cases[] = {{TextAlign::UpperLeft, 0, 200},
               {TextAlign::MiddleCenter, (400 - big.x) / 2, 100 + big.y / 2},
               {TextAlign::LowerRight, 400 - big.x, big.y}};
  for (const Case& c : cases) {
    const auto q = font.LayoutInRect("Hello", 32, rect, c.align);
    ASSERT_EQ(q.size(), 5u);
    EXPECT_NEAR(q.front().min.x, c.expectLeft, 4) << int(c.align);
    // The glyph's ink starts somewhat below the top of its block, so the window is lopsided: at
    // most 0.5 above that top and less than 12 below it.
    EXPECT_LE(q.front().max.y, c.expectTop + 0.5f) << int(c.align);
    EXPECT_GT(q.front().max.y, c.expectTop - 12) << int(c.align);
  }
}

TEST(FontTest, MissingOrBrokenFontsLogAnErrorAndMeasureZero) {
  Log::SetEcho(false);
  Log::Clear();
  const std::string missing = "/nonexistent/timberlane-font.ttf";
  const testsupport::TempDir dir("font");
  const std::string broken = dir / "broken-font.ttf";
  {
    std::ofstream out(broken, std::ios::binary);
    const char junk[] = "\x00\x01\x00\x00\x00\x40 definitely not a font";  // a TrueType tag
    // The length has to come from sizeof because the data holds zero bytes, at which a string
    // length would stop; the 1 taken off is the terminator.
    out.write(junk, sizeof junk - 1);
  }
  for (const std::string& path : {missing, broken}) {
    Font font;
    EXPECT_FALSE(font.LoadFile(path));
    EXPECT_TRUE(LoggedErrorNaming(path)) << path;
    EXPECT_FALSE(font.Loaded());
    EXPECT_EQ(font.Measure("Hello", 32), glm::vec2(0));
    EXPECT_TRUE(font.Layout("Hello", 32).empty());
    EXPECT_EQ(font.AtlasPixels().size(), 1u);  // still something a renderer can upload
  }
  std::filesystem::remove(broken);

  // A named font that is missing falls back to the system one, and says so.
  unsetenv("TL_FONT");
  // The loop above has already logged an error with this path, so without clearing, the last check
  // would pass even if the fallback stayed silent.
  Log::Clear();
  Font fallback;
  EXPECT_TRUE(fallback.Load(missing));
  EXPECT_EQ(fallback.Path(), Font::kDebianRegular);
  EXPECT_TRUE(LoggedErrorNaming(missing));
}
