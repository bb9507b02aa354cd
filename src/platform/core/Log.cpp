/*
 * Keeps every line in one process-wide list and echoes some of them to stderr. Write, Note and
 * Error all go through Add, and one mutex guards the list and both flags. The private accessors
 * hand out bare references without locking, so their caller must hold Mutex() first.
 */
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

bool& Log::VerboseFlag() {
  static bool verbose = true;
  return verbose;
}

void Log::Add(const std::string& line, bool debug) {
  std::lock_guard<std::mutex> lock(Mutex());
  Lines().push_back(line);
  // Reads VerboseFlag() directly: Verbose() would lock the mutex already held here, and it is not
  // recursive.
  if (Echo() && (!debug || VerboseFlag())) std::fprintf(stderr, "%s\n", line.c_str());
}

void Log::Write(const std::string& line) { Add(line, true); }
void Log::Note(const std::string& line) { Add(line, false); }
void Log::Error(const std::string& line) { Add("error: " + line, false); }

std::vector<std::string> Log::Since(std::size_t& cursor) {
  std::lock_guard<std::mutex> lock(Mutex());
  auto& lines = Lines();
  // Clear may have shortened the list: a cursor of 10 with 3 lines left drops to 3, and nothing is
  // returned.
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

void Log::SetVerbose(bool verbose) {
  std::lock_guard<std::mutex> lock(Mutex());
  VerboseFlag() = verbose;
}

bool Log::Verbose() {
  std::lock_guard<std::mutex> lock(Mutex());
  return VerboseFlag();
}

void Log::SetEcho(bool toStderr) {
  std::lock_guard<std::mutex> lock(Mutex());
  Echo() = toStderr;
}

}  // namespace tl
