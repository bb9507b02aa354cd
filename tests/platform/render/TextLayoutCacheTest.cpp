#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/render/TextLayoutCache.h"
#include "platform/ui/Font.h"

using namespace tl;

// A text is laid out again exactly when something that decides its glyphs changes; what the
// cache hands back is what the font lays out.
TEST(TextLayoutCacheTest, LaysOutAgainOnlyWhenTheTextOrItsPlaceChanges) {
  Log::SetEcho(false);
  const Font& font = Font::Default();
  const Font& bold = Font::DefaultBold();
  const glm::vec4 rect{10, 20, 300, 40};
  TextLayoutCache cache;
  cache.Get(1, font, "CASH 10", 24, rect, TextAlign::MiddleCenter);
  ASSERT_EQ(cache.Layouts(), 1u);
  cache.EndFrame();

  struct Case {
    const char* what;
    const Font* font;
    std::string text;
    float size;
    glm::vec4 rect;
    TextAlign align;
    size_t layouts;  // made after this one
  };
  const Case cases[] = {
      {"same again", &font, "CASH 10", 24, rect, TextAlign::MiddleCenter, 1},
      {"new text", &font, "CASH 11", 24, rect, TextAlign::MiddleCenter, 2},
      {"new size", &font, "CASH 11", 30, rect, TextAlign::MiddleCenter, 3},
      {"moved", &font, "CASH 11", 30, rect + glm::vec4(5, 0, 0, 0), TextAlign::MiddleCenter, 4},
      {"new alignment", &font, "CASH 11", 30, rect + glm::vec4(5, 0, 0, 0), TextAlign::UpperLeft,
       5},
      {"bold", &bold, "CASH 11", 30, rect + glm::vec4(5, 0, 0, 0), TextAlign::UpperLeft, 6},
      {"bold again", &bold, "CASH 11", 30, rect + glm::vec4(5, 0, 0, 0), TextAlign::UpperLeft, 6},
  };
  for (const Case& c : cases) {
    const std::vector<GlyphQuad> got = cache.Get(1, *c.font, c.text, c.size, c.rect, c.align);
    EXPECT_EQ(cache.Layouts(), c.layouts) << c.what;
    const std::vector<GlyphQuad> fresh = c.font->LayoutInRect(c.text, c.size, c.rect, c.align);
    ASSERT_EQ(got.size(), fresh.size()) << c.what;
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].min, fresh[i].min) << c.what;
      EXPECT_EQ(got[i].uvTopRight, fresh[i].uvTopRight) << c.what;
    }
    cache.EndFrame();
  }
  // A text not drawn for a frame is forgotten; another key never sees its layout.
  cache.EndFrame();
  cache.Get(1, bold, "CASH 11", 30, rect + glm::vec4(5, 0, 0, 0), TextAlign::UpperLeft);
  EXPECT_EQ(cache.Layouts(), 7u);
  cache.Get(2, bold, "CASH 11", 30, rect + glm::vec4(5, 0, 0, 0), TextAlign::UpperLeft);
  EXPECT_EQ(cache.Layouts(), 8u);
}
