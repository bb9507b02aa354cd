/*
 * Reads files in bounded pieces and words size limits for its messages. The text gathers in a
 * local string and reaches the caller only after the whole read succeeds.
 */
#include "platform/core/TextFile.h"

#include <filesystem>
#include <fstream>
#include <vector>

namespace tl {

std::string SizeText(std::size_t bytes) {
  // Only exact multiples get the larger unit: 2048 gives "2 KiB", but 1536 stays "1536 bytes", so
  // no limit is rounded in a message.
  if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
  if (bytes >= (1u << 10) && bytes % (1u << 10) == 0) return std::to_string(bytes >> 10) + " KiB";
  return std::to_string(bytes) + " bytes";
}

bool ReadTextFile(const std::string& path, std::size_t limit, std::string& out,
                  std::string& error) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) {
    error = "is a folder, not a file";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot be read";
    return false;
  }
  // Read in pieces up to one byte past the limit: devices and pipes have no size to ask for.
  std::string text;
  std::vector<char> piece(64 * 1024);
  while (in) {
    in.read(piece.data(), static_cast<std::streamsize>(piece.size()));
    const std::size_t got = static_cast<std::size_t>(in.gcount());
    if (text.size() + got > limit) {
      error = "is larger than the limit of " + SizeText(limit);
      return false;
    }
    text.append(piece.data(), got);
  }
  // End of file also ends the loop; bad() singles out a real read error.
  if (in.bad()) {
    error = "cannot be read";
    return false;
  }
  out = std::move(text);
  return true;
}

}  // namespace tl
