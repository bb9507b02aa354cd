#pragma once
#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

namespace tl {

// The debug log: every line goes into a capture that tests and the runner's state dump read
// back, and to stderr unless silenced. Debug lines (Write) reach stderr only while verbose;
// notes and errors always do.
class Log {
 public:
  static void Write(const std::string& line);
  static void Note(const std::string& line);   // a line meant for the console, not debugging
  static void Error(const std::string& line);  // same capture, prefixed "error: "
  // All lines written since `cursor`; moves the cursor to the end.
  static std::vector<std::string> Since(std::size_t& cursor);
  static std::vector<std::string> All();
  static std::size_t Count();
  static void Clear();
  static void SetEcho(bool toStderr);    // tests and benchmarks keep stderr quiet
  static void SetVerbose(bool verbose);  // debug lines on stderr too (on by default)
  static bool Verbose();

 private:
  static std::mutex& Mutex();
  static std::vector<std::string>& Lines();
  static bool& Echo();
  static bool& VerboseFlag();
  static void Add(const std::string& line, bool debug);
};

}  // namespace tl
