#pragma once
#include <cstdint>
#include <unordered_map>

#include <GLES3/gl3.h>

namespace tl {

class Font;

// One alpha texture per font atlas, uploaded once and again only when the font reloads.
class FontTextures {
 public:
  FontTextures() = default;
  ~FontTextures() { Release(); }
  FontTextures(const FontTextures&) = delete;
  FontTextures& operator=(const FontTextures&) = delete;

  GLuint Get(const Font& font);
  void Release();

 private:
  struct Entry {
    GLuint texture = 0;
    uint32_t generation = 0;
  };
  std::unordered_map<const Font*, Entry> entries_;
};

}  // namespace tl
