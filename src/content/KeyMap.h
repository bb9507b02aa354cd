#pragma once
#include <string>
#include <utility>
#include <vector>

namespace tl {
class Input;
}

namespace content {

// Desktop keys for the HUD's named buttons (WASD and the arrow keys drive the move stick).
struct KeyBinding {
  int glfwKey;
  const char* keyName;
  const char* button;
  // A key for an on-screen button acts exactly as a tap on it: nothing while it is hidden.
  bool asTap = true;
};
// Every named button of the game has a key here, so this is also the list of the names an
// input script may press.
const std::vector<KeyBinding>& DesktopKeys();
void MapDesktopKeys(tl::Input& input);
bool IsGameButton(const std::string& name);
// The move stick's axes, which the keys and a gamepad drive too.
const std::vector<std::string>& MoveAxes();

}  // namespace content
