#pragma once
// The tags the scene gives its objects and the game's contacts and the bot look for.
namespace game::tags {

inline constexpr const char* kTree = "Tree";
inline constexpr const char* kAxe = "Axe";
inline constexpr const char* kPlayer = "Player";
inline constexpr const char* kDorthy = "Dorthy";
inline constexpr const char* kCoin = "Coin";
inline constexpr const char* kRainbowCave = "RainbowCave";
inline constexpr const char* kGrassCave = "GrassCave";

}  // namespace game::tags
