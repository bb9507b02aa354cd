/*
 * Points the stderr descriptor at /dev/null while the object lives, then restores it; saved_ stays
 * -1 when nothing was put aside.
 */
#include "platform/audio/QuietLibraries.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "platform/core/Log.h"

namespace tl {

QuietLibraries::QuietLibraries() {
  if (Log::Verbose()) return;
  setenv("ALSOFT_LOGLEVEL", "0", 0);  // a level the user set stands
  std::fflush(stderr);
  saved_ = dup(STDERR_FILENO);
  const int null = open("/dev/null", O_WRONLY);
  if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
  if (null >= 0) close(null);
}

QuietLibraries::~QuietLibraries() {
  if (saved_ < 0) return;
  // Text buffered meanwhile must drain into /dev/null before the real stderr returns.
  std::fflush(stderr);
  dup2(saved_, STDERR_FILENO);
  close(saved_);
}

}  // namespace tl
