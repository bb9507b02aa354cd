#pragma once
#include <cstddef>
#include <string>

namespace tl {

// Reads a whole file into `out`, refusing folders and anything longer than `limit` bytes, so
// that /dev/zero or a runaway file is an error instead of a read of gigabytes. On failure
// returns false with the reason (without the path) in `error` and leaves `out` as it was.
bool ReadTextFile(const std::string& path, std::size_t limit, std::string& out, std::string& error);

// "16 MiB", for messages about limits.
std::string SizeText(std::size_t bytes);

}  // namespace tl
