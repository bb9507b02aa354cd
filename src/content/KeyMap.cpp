#include "content/KeyMap.h"

#include "content/FrameTimeSwitch.h"
#include "platform/input/Input.h"
#include "platform/input/Keys.h"

namespace content {

const std::vector<KeyBinding>& DesktopKeys() {
  static const std::vector<KeyBinding> keys = {
      {tl::key::E, "E", "Sell"},
      {tl::key::U, "U", "OnUpgradePop"},
      {tl::key::Enter, "Enter", "Upgrade"},
      {tl::key::X, "X", "PopClose"},
      {tl::key::Escape, "Esc", "Setting"},
      {tl::key::R, "R", "CloseSetting"},
      {tl::key::M, "M", "Music"},
      {tl::key::N, "N", "FX"},
      {tl::key::Num1, "1", "CoinsRewarded"},
      {tl::key::Num2, "2", "ElectricRewarded"},
      {tl::key::Num3, "3", "SpinRewarded"},
      {tl::key::Num4, "4", "AwakeRewarded"},
      {tl::key::C, "C", "AdClose"},
      {tl::key::Space, "Space", "Jump", false},
      {tl::key::F3, "F3", FrameTimeSwitch::kButton, false},
  };
  return keys;
}

void MapDesktopKeys(tl::Input& input) {
  for (const KeyBinding& k : DesktopKeys()) input.MapKey(k.glfwKey, k.button, k.asTap ? tl::KeyPress::AsTap : tl::KeyPress::Always);
}

bool IsGameButton(const std::string& name) {
  for (const KeyBinding& k : DesktopKeys())
    if (name == k.button) return true;
  return false;
}

const std::vector<std::string>& MoveAxes() {
  static const std::vector<std::string> axes = {"Horizontal", "Vertical"};
  return axes;
}

}  // namespace content
