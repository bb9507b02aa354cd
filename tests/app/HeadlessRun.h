#pragma once
// The headless runner as the app tests start it.
#include <cstdint>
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

// The built-in player for `frames` frames, on one seed for the game and the player, saving
// in the folder's `save`.
inline Options BotOptions(const testsupport::TempDir& dir, uint64_t seed, long frames,
                          const std::string& save = "save") {
  Options o = HeadlessOptions(dir, frames);
  o.autoplay = true;
  o.seed = seed;
  o.autoplaySeed = seed;
  o.saveDir = dir / save;
  return o;
}

// A run on a fresh, silent log: what the test reads there is this run's.
inline int RunQuiet(const Options& o) {
  tl::Log::SetEcho(false);
  tl::Log::Clear();
  return RunHeadless(o);
}

}  // namespace apptest
