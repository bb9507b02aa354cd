#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace tl {

// RGBA pixels of the bound framebuffer, top row first. Read before the buffer swap.
std::vector<uint8_t> ReadPixels(int width, int height);
// Writes the bound framebuffer as a PNG; false with a reason when the file cannot be written.
bool WritePng(const std::string& path, int width, int height, std::string* error);

}  // namespace tl
