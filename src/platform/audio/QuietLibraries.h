#pragma once

namespace tl {

// A machine without a sound card is normal: the sound libraries say so on stderr in a dozen
// lines of their own. Unless the run is verbose, what they print while one of these lives goes
// nowhere, and the game says it in one line. What can be silenced differs by platform.
class QuietLibraries {
 public:
  QuietLibraries();
  ~QuietLibraries();
  QuietLibraries(const QuietLibraries&) = delete;
  QuietLibraries& operator=(const QuietLibraries&) = delete;

 private:
  int saved_ = -1;  // the stderr put aside, where the platform has one to put aside
};

}  // namespace tl
