#pragma once
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "GameSession.h"
#include "Options.h"
#include "Playback.h"
#include "Script.h"
#include "StateDump.h"

namespace tl {
class Renderer;
class Window;
}  // namespace tl

// The game in a window: the window, the renderer, the session, and one frame of play. The
// desktop calls Frame in its loop; a browser calls it once per animation frame, since a page
// that never returns to the browser shows nothing.
class PlayLoop {
 public:
  PlayLoop();
  ~PlayLoop();
  PlayLoop(const PlayLoop&) = delete;
  PlayLoop& operator=(const PlayLoop&) = delete;

  // Opens the window and starts the game; false with the message and the exit code to use.
  bool Open(const Options& options, std::string& error, int& code);
  bool Frame();  // one frame; false once the run is over (window closed, frames counted)
  int Finish();  // saves; the exit code of the run

  // The page or window went away (hidden, minimised, focus lost) and came back.
  void Suspend();
  void Resume();
  GameSession& Session() { return session_; }

 private:
  Options options_;
  Playback playback_;
  std::unique_ptr<StateDump> dumper_;
  std::unique_ptr<tl::Window> window_;
  std::unique_ptr<tl::Renderer> renderer_;
  GameSession session_;
  bool fixed_ = false;
  long frames_ = -1;  // the frames a counted or replayed run lasts; -1: until the window closes
  double owed_ = 0;   // --speed: frames owed to the display
  std::chrono::steady_clock::time_point last_;
  long frame_ = 0;
  int code_ = 0;
  bool finished_ = false;
};
