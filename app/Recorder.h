#pragma once
#include <cstdio>
#include <string>

#include "CrashSafeText.h"
#include "Script.h"

namespace tl {
class Input;
struct InputEvent;
}  // namespace tl

// Writes a session down as an input script that plays it again: the header line first, then
// every input event at the frame it reached the game, and the frame time from each frame it
// changes. The text is kept in memory too, for a bug report; with a file it is also written
// there, a frame at a time.
class Recorder {
 public:
  Recorder() = default;
  ~Recorder();
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;

  // `path` empty: memory only. False with a message when the file cannot be written.
  bool Open(const std::string& path, const ScriptHeader& header, std::string& error);
  void Listen(tl::Input& input);  // from here every event of `input` is written
  void Unlisten(tl::Input& input);
  // The frame the coming events belong to.
  void BeginFrame(long frame) { frame_ = frame; }
  void FrameTime(float dt);  // written when it differs from the last frame's
  void EndFrame();           // the frame's lines reach the file
  void Add(ScriptEvent e);   // an event the input does not see (focus, size, dump), this frame
  void Finish();             // the end line, then the file is closed
  long Frame() const { return frame_; }
  const CrashSafeText& Text() const { return text_; }
  const ScriptHeader& Header() const { return header_; }

 private:
  void Line(const ScriptEvent& e);
  void Write(const std::string& line);
  void Heard(const tl::InputEvent& e);

  CrashSafeText text_;
  ScriptHeader header_;
  std::FILE* file_ = nullptr;
  std::string path_;
  long frame_ = 0;
  float dt_ = 0;
  bool finished_ = false;
};
