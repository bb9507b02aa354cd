#pragma once
#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/input/Input.h"

// One event of an input script, applied at the start of its frame.
struct ScriptEvent {
  enum class Kind { Axes, Press, Touch, Dump } kind;
  long frame = 0;
  std::map<std::string, float> axes;
  std::string name;  // button for Press, label for Dump
  tl::TouchPhase phase = tl::TouchPhase::Began;
  glm::vec2 position{0};
};

// Longer scripts are refused: hours of play at one event a frame stay far below it.
inline constexpr std::size_t kScriptLimit = 64u << 20;

// Reads a JSON Lines script; a malformed line, or a button or axis the game does not have, is
// an error naming its line number.
bool LoadScript(const std::string& path, std::vector<ScriptEvent>& out, std::string& error);
