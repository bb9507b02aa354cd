#pragma once
#include <string>

#include "platform/core/ObjectRef.h"
#include "platform/ui/UiText.h"

namespace game {

// Helpers of the timed bonus clocks shared by every clock routine.
namespace clock {

// "MM:SS" of the seconds left rounded up, two digits each: 60 s read "01:00", 59 s "00:59".
std::string Text(float remaining);
// Flies the clock's icon from the felled bonus tree's screen point into its holder.
// holderIndex is the clock object's child that holds the icon; firstMove the seconds of the
// first hop; toolSwitch also switches the player's tool models for the electric saw.
void LaunchIcon(tl::SceneObject& clockObject, int holderIndex, float firstMove, bool toolSwitch);
// Shows the saw's tool (or the normal tool when off) by land.
void ShowSawTools(bool sawOn);

}  // namespace clock
}  // namespace game
