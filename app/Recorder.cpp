/*
 * Turns input events and frame times into script lines, each stamped with the current frame, and
 * sends them to memory and, if a path was given, to a file. Open must come first so the header
 * leads; BeginFrame sets the stamp for what follows, and Finish adds the end line once.
 */
#include "Recorder.h"

#include "RecordedLines.h"
#include "StateDump.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"

Recorder::~Recorder() {
  // Covers a run that never reached Finish, which sets file_ to null.
  if (file_) std::fclose(file_);
}

bool Recorder::Open(const std::string& path, const ScriptHeader& header, std::string& error) {
  header_ = header;
  header_.present = true;
  // The first frame gets a time line only if it differs from the header's.
  dt_ = header.dt;
  if (!path.empty()) {
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) {
      error = "--record " + path + ": cannot be written";
      return false;
    }
    path_ = path;
  }
  Write(JsonText(RecordingHeaderLine(header_)));
  EndFrame();
  return true;
}

void Recorder::Listen(tl::Input& input) {
  // The listener holds `this`, so Unlisten must run before the recorder goes away if the input
  // outlives it.
  input.SetListener([this](const tl::InputEvent& e) { Heard(e); });
}

void Recorder::Unlisten(tl::Input& input) { input.SetListener(nullptr); }

void Recorder::FrameTime(float dt) {
  // With 0.02 for frames 5 to 9, only frame 5 gets a line, and frame 10 another if the time
  // changes back.
  if (dt != dt_) {
    ScriptEvent e{ScriptEvent::Kind::FrameTime};
    e.seconds = dt;
    Add(e);
    dt_ = dt;
  }
}

void Recorder::EndFrame() {
  // Handed to the system each frame, so a crash does not lose lines still in the buffer.
  if (file_) std::fflush(file_);
}

void Recorder::Add(ScriptEvent e) {
  e.frame = frame_;
  Line(e);
}

void Recorder::Finish() {
  if (finished_) return;
  finished_ = true;
  Add(ScriptEvent{ScriptEvent::Kind::End});
  if (file_) {
    // fclose writes out what is still buffered, so its result can reveal a failed write.
    const bool ok = std::fclose(file_) == 0;
    file_ = nullptr;
    if (!ok) tl::Log::Error("record: " + path_ + " could not be written in full");
  }
}

void Recorder::Line(const ScriptEvent& e) { Write(JsonText(EventLine(e))); }

void Recorder::Write(const std::string& line) {
  const std::string text = line + "\n";
  text_.Append(text);
  if (file_) std::fwrite(text.data(), 1, text.size(), file_);
}

void Recorder::Heard(const tl::InputEvent& in) {
  // Starts as Press, the one case below that sets no kind.
  ScriptEvent e{ScriptEvent::Kind::Press};
  switch (in.kind) {
    case tl::InputEvent::Kind::Axis:
      e.kind = ScriptEvent::Kind::Axes;
      e.axes[in.name] = in.value;
      break;
    case tl::InputEvent::Kind::Press: e.name = in.name; break;
    case tl::InputEvent::Kind::Touch:
      e.kind = ScriptEvent::Kind::Touch;
      e.phase = in.phase;
      e.position = in.position;
      break;
    case tl::InputEvent::Kind::Key:
      e.kind = ScriptEvent::Kind::Key;
      e.key = in.key;
      e.down = in.down;
      break;
    case tl::InputEvent::Kind::MouseButton:
      e.kind = ScriptEvent::Kind::Mouse;
      e.down = in.down;
      break;
    case tl::InputEvent::Kind::MouseMove:
      e.kind = ScriptEvent::Kind::Pointer;
      e.position = in.position;
      break;
    case tl::InputEvent::Kind::Gamepad:
      e.kind = ScriptEvent::Kind::Stick;
      e.position = in.position;
      break;
  }
  Add(e);
}
