/*
 * Runs the windowed game: checks for a display before PlayLoop is opened, repeats Frame until it
 * returns false, and takes the exit code from Finish, or from Open when that fails.
 */
#include "Desktop.h"

#include <cstdio>

#include "PlayLoop.h"
#include "platform/render/Window.h"

int RunDesktop(const Options& options) {
  if (!tl::Window::DisplayAvailable()) {
    std::fprintf(
        stderr,
        "timberlane: no display found. Play headless with 'scripts/play --headless --frames 600', "
        "or in a virtual display with 'xvfb-run -a scripts/play'.\n");
    return 1;
  }
  PlayLoop loop;
  std::string error;
  int code = 0;
  if (!loop.Open(options, error, code)) {
    std::fprintf(stderr, "timberlane: %s\n", error.c_str());
    return code;
  }
  while (loop.Frame()) {
  }
  return loop.Finish();
}
