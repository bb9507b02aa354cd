#pragma once
#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "platform/input/Input.h"

// One event of an input script, applied at the start of its frame. Recorded sessions add the
// raw desktop events (keys, mouse, pointer, stick, focus, size), the frame time from the frame it
// changes, the frame the session ended and, in a bug report, the failure.
struct ScriptEvent {
  enum class Kind {
    Axes,
    Press,
    Touch,
    Dump,
    Key,
    Mouse,
    Pointer,
    Stick,
    Focus,
    Iconify,
    Resize,
    FrameTime,
    End,
    Failure
  };
  ScriptEvent() = default;
  explicit ScriptEvent(Kind k) : kind(k) {}
  Kind kind = Kind::Press;
  long frame = 0;
  std::map<std::string, float> axes;
  std::string name;  // button for Press, label for Dump, reason for Failure
  tl::TouchPhase phase = tl::TouchPhase::Began;
  glm::vec2 position{0};  // touch, pointer, stick; width and height for Resize
  int key = 0;
  bool down = false;         // key and mouse held; window focused; window iconified
  float seconds = 0;         // FrameTime
  long snapshotFrames = -1;  // Failure: frames stepped when `snapshot` was taken
  nlohmann::json snapshot;   // Failure: the game's state then
};

// Longer scripts are refused: hours of play at one event a frame stay far below it.
inline constexpr std::size_t kScriptLimit = 64u << 20;

// The first line of a recorded session: what the run needs to play it again.
struct ScriptHeader {
  bool present = false;
  std::string version;
  uint64_t seed = 1;
  float dt = 1.0f / 60.0f;
  int width = 0, height = 0;  // 0: not recorded
  nlohmann::json store;       // the store as the session began (null: not recorded)
};

// Reads a JSON Lines script; a malformed line, or a button or axis the game does not have, is
// an error naming its line number. `header` receives a recording's first line (present stays
// false for a hand-written script).
bool LoadScript(const std::string& path, std::vector<ScriptEvent>& out, std::string& error,
                ScriptHeader* header = nullptr);
