/*
 * Keeps one table that ties desktop keys to button names and answers two questions from it: what
 * to map, and which names exist. MapDesktopKeys passes the rows to the input system and
 * IsGameButton searches the same rows, so a new row serves both. The table and the axis list are
 * built on the first call and then shared by reference.
 */
#include "content/KeyMap.h"

#include "content/FrameTimeSwitch.h"
#include "game/ui/ButtonNames.h"
#include "platform/input/AxisNames.h"
#include "platform/input/Input.h"
#include "platform/input/Keys.h"

namespace content {

const std::vector<KeyBinding>& DesktopKeys() {
  static const std::vector<KeyBinding> keys = {
      {tl::key::E, "E", game::buttons::kSell},
      {tl::key::U, "U", game::buttons::kOnUpgradePop},
      {tl::key::Enter, "Enter", game::buttons::kUpgrade},
      {tl::key::X, "X", game::buttons::kPopClose},
      {tl::key::Escape, "Esc", game::buttons::kSetting},
      {tl::key::R, "R", game::buttons::kCloseSetting},
      {tl::key::M, "M", game::buttons::kMusic},
      {tl::key::N, "N", game::buttons::kFX},
      {tl::key::Num1, "1", game::buttons::kCoinsRewarded},
      {tl::key::Num2, "2", game::buttons::kElectricRewarded},
      {tl::key::Num3, "3", game::buttons::kSpinRewarded},
      {tl::key::Num4, "4", game::buttons::kAwakeRewarded},
      {tl::key::C, "C", game::buttons::kAdClose},
      {tl::key::Space, "Space", game::buttons::kJump, false},
      {tl::key::F3, "F3", FrameTimeSwitch::kButton, false},
  };
  return keys;
}

void MapDesktopKeys(tl::Input& input) {
  // Space and F3 carry asTap = false and are mapped as Always; the other rows keep the default and
  // act as taps.
  for (const KeyBinding& k : DesktopKeys())
    input.MapKey(k.glfwKey, k.button, k.asTap ? tl::KeyPress::AsTap : tl::KeyPress::Always);
}

bool IsGameButton(const std::string& name) {
  for (const KeyBinding& k : DesktopKeys())
    if (name == k.button) return true;
  return false;
}

const std::vector<std::string>& MoveAxes() {
  static const std::vector<std::string> axes = {tl::axes::kHorizontal, tl::axes::kVertical};
  return axes;
}

}  // namespace content
