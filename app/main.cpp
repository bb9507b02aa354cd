#include <cstdio>

#include "Desktop.h"
#include "Headless.h"
#include "Options.h"
#include "platform/core/Log.h"

int main(int argc, char** argv) {
  Options options;
  std::string error;
  if (!ParseOptions(argc, argv, options, error)) {
    std::fprintf(stderr, "timberlane: %s\n", error.c_str());
    return 2;
  }
  if (options.help) {
    std::fputs(UsageText(), stdout);
    return 0;
  }
  // The console gets notes and errors; the debug lines go there only when asked for, and
  // into the state dump always.
  tl::Log::SetVerbose(options.verbose);
  return options.headless ? RunHeadless(options) : RunDesktop(options);
}
