#pragma once
#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

namespace tl {

// The debug log: every line goes to stderr (unless silenced) and into a capture that tests
// and the runner's state dump read back.
class Log {
 public:
  static void Write(const std::string& line);
  static void Error(const std::string& line);  // same capture, prefixed "error: "
  // All lines written since `cursor`; moves the cursor to the end.
  static std::vector<std::string> Since(std::size_t& cursor);
  static std::vector<std::string> All();
  static std::size_t Count();
  static void Clear();
  static void SetEcho(bool toStderr);  // tests and benchmarks keep stderr quiet

 private:
  static std::mutex& Mutex();
  static std::vector<std::string>& Lines();
  static bool& Echo();
};

}  // namespace tl
