#pragma once
#include <string>

namespace tl {

// Which property of a bound object a channel drives, relative to that object's pose when the
// binding was first resolved (its bind pose).
enum class AnimProperty {
  EulerX,  // degrees added to the bind pose's local euler angle on that axis
  EulerY,
  EulerZ,
  PositionX,  // offset added to the bind pose's local position
  PositionY,
  PositionZ,
  Scale,  // factor on the bind pose's local scale, uniform (its channel rests at 1)
};

// Drives a property of an object found by child path under the animator's object
// ("Model/ArmR"; empty for the animator's own object) from a channel of the pose.
struct AnimBinding {
  std::string channel;
  std::string path;
  AnimProperty property = AnimProperty::EulerX;
};

}  // namespace tl
