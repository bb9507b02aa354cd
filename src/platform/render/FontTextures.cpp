/*
 * Keeps a GL texture per font, keyed by the font's address. Get refills it when the font's
 * generation number differs from the stored one, keeping the same texture name.
 */
#include "platform/render/FontTextures.h"

#include "platform/ui/Font.h"

namespace tl {

GLuint FontTextures::Get(const Font& font) {
  Entry& e = entries_[&font];
  if (e.texture && e.generation == font.Generation()) return e.texture;
  if (!e.texture) glGenTextures(1, &e.texture);
  e.generation = font.Generation();
  glBindTexture(GL_TEXTURE_2D, e.texture);
  // Rows are tightly packed bytes; the default alignment of 4 would skew atlases whose width is
  // not a multiple of four.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  const auto& px = font.AtlasPixels();
  const int w = font.AtlasWidth(), h = font.AtlasHeight();
  // With too few pixels a single zero texel is uploaded, so GL does not read past the buffer.
  const bool ok = w > 0 && h > 0 && px.size() >= static_cast<size_t>(w) * static_cast<size_t>(h);
  const unsigned char clear = 0;
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, ok ? w : 1, ok ? h : 1, 0, GL_RED, GL_UNSIGNED_BYTE,
               ok ? px.data() : &clear);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return e.texture;
}

void FontTextures::Release() {
  for (auto& kv : entries_)
    if (kv.second.texture) glDeleteTextures(1, &kv.second.texture);
  entries_.clear();
}

}  // namespace tl
