// What the log prints on the console: debug lines only while verbose, notes and errors always;
// the capture (which the state dump reads) holds every line either way.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/core/Log.h"

namespace {

// Runs `f` with stderr sent to a file and returns what it printed.
template <class F>
std::string Printed(F f) {
  char path[] = "/tmp/tl-log-XXXXXX";
  const int fd = mkstemp(path);
  std::fflush(stderr);
  const int saved = dup(STDERR_FILENO);
  dup2(fd, STDERR_FILENO);
  f();
  std::fflush(stderr);
  dup2(saved, STDERR_FILENO);
  close(saved);
  close(fd);
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  std::remove(path);
  return ss.str();
}

TEST(Log, DebugLinesReachTheConsoleOnlyWhileVerboseButAlwaysTheCapture) {
  struct Case {
    bool verbose;
    void (*write)(const std::string&);
    const char* line;
    const char* printed;
  };
  const Case cases[] = {
      {true, &tl::Log::Write, "debug", "debug\n"},     {false, &tl::Log::Write, "debug", ""},
      {true, &tl::Log::Note, "note", "note\n"},        {false, &tl::Log::Note, "note", "note\n"},
      {false, &tl::Log::Error, "bad", "error: bad\n"},
  };
  tl::Log::SetEcho(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.line) + (c.verbose ? ", verbose" : ", quiet"));
    tl::Log::Clear();
    tl::Log::SetVerbose(c.verbose);
    EXPECT_EQ(Printed([&] { c.write(c.line); }), c.printed);
    ASSERT_EQ(tl::Log::All().size(), 1u);
    EXPECT_NE(tl::Log::All()[0].find(c.line), std::string::npos);
  }
  tl::Log::SetVerbose(true);
  tl::Log::SetEcho(false);
  tl::Log::Clear();
}

}  // namespace
