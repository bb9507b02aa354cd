#pragma once
// The axes the input offers every frame (keys, gamepad and the on-screen stick all feed them).
namespace tl::axes {

inline constexpr const char* kHorizontal = "Horizontal";
inline constexpr const char* kVertical = "Vertical";

}  // namespace tl::axes
