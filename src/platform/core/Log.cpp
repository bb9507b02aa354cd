#include "platform/core/Log.h"

#include <cstdio>

namespace tl {

std::mutex& Log::Mutex() {
  static std::mutex m;
  return m;
}
std::vector<std::string>& Log::Lines() {
  static std::vector<std::string> lines;
  return lines;
}
bool& Log::Echo() {
  static bool echo = true;
  return echo;
}

void Log::Write(const std::string& line) {
  std::lock_guard<std::mutex> lock(Mutex());
  Lines().push_back(line);
  if (Echo()) std::fprintf(stderr, "%s\n", line.c_str());
}

void Log::Error(const std::string& line) { Write("error: " + line); }

std::vector<std::string> Log::Since(std::size_t& cursor) {
  std::lock_guard<std::mutex> lock(Mutex());
  auto& lines = Lines();
  if (cursor > lines.size()) cursor = lines.size();
  std::vector<std::string> out(lines.begin() + static_cast<std::ptrdiff_t>(cursor), lines.end());
  cursor = lines.size();
  return out;
}

std::vector<std::string> Log::All() {
  std::lock_guard<std::mutex> lock(Mutex());
  return Lines();
}

std::size_t Log::Count() {
  std::lock_guard<std::mutex> lock(Mutex());
  return Lines().size();
}

void Log::Clear() {
  std::lock_guard<std::mutex> lock(Mutex());
  Lines().clear();
}

void Log::SetEcho(bool toStderr) {
  std::lock_guard<std::mutex> lock(Mutex());
  Echo() = toStderr;
}

}  // namespace tl
