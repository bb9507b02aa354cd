/*
 * Copies the bound framebuffer into tightly packed RGBA rows, flipped to top-down order, and can
 * store the result as a PNG.
 */
#include "platform/render/Screenshot.h"

#include <cstring>

#include <GLES3/gl3.h>
#include <stb/stb_image_write.h>

namespace tl {

std::vector<uint8_t> ReadPixels(int width, int height) {
  if (width <= 0 || height <= 0) return {};
  const size_t row = static_cast<size_t>(width) * 4;
  std::vector<uint8_t> raw(row * static_cast<size_t>(height));
  // Keeps rows at exactly width * 4 bytes; an alignment of 8 left set elsewhere would pad a
  // 3-pixel row from 12 to 16 and overrun the buffer.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  // GL hands rows bottom-up; images are stored top-down.
  std::vector<uint8_t> out(raw.size());
  // With height 3, output row 0 comes from raw row 2.
  for (int y = 0; y < height; ++y)
    std::memcpy(&out[static_cast<size_t>(y) * row], &raw[static_cast<size_t>(height - 1 - y) * row],
                row);
  return out;
}

bool WritePng(const std::string& path, int width, int height, std::string* error) {
  if (width <= 0 || height <= 0) {
    if (error) *error = "screenshot: size must be positive";
    return false;
  }
  std::vector<uint8_t> pixels = ReadPixels(width, height);
  // The window's alpha is meaningless once on screen; store the picture opaque.
  for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
  if (!stbi_write_png(path.c_str(), width, height, 4, pixels.data(), width * 4)) {
    if (error) *error = "screenshot: could not write " + path;
    return false;
  }
  return true;
}

}  // namespace tl
