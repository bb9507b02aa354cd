#pragma once
// The headless runner as the app tests start it.
#include <string>

#include "Headless.h"
#include "Options.h"
#include "platform/core/Log.h"
#include "support/TempDir.h"

namespace apptest {

// `frames` frames headless, saving in the folder's "save".
inline Options HeadlessOptions(const testsupport::TempDir& dir, long frames) {
  Options o;
  o.headless = true;
  o.frames = frames;
  o.saveDir = dir / "save";
  return o;
}

// A run on a fresh, silent log: what the test reads there is this run's.
inline int RunQuiet(const Options& o) {
  tl::Log::SetEcho(false);
  tl::Log::Clear();
  return RunHeadless(o);
}

}  // namespace apptest
