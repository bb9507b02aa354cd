#pragma once
// The named buttons and axes the autoplayer presses, declared once so every use is checked by
// the compiler. They are the names the game's frame step and the key map read.
namespace game::botnames {

inline constexpr const char* kHorizontal = "Horizontal";
inline constexpr const char* kVertical = "Vertical";
inline constexpr const char* kSell = "Sell";
inline constexpr const char* kOpenUpgrade = "OnUpgradePop";
inline constexpr const char* kUpgrade = "Upgrade";
inline constexpr const char* kCloseUpgrade = "PopClose";
inline constexpr const char* kPause = "Setting";
inline constexpr const char* kResume = "CloseSetting";
inline constexpr const char* kCoinsVideo = "CoinsRewarded";
inline constexpr const char* kSawVideo = "ElectricRewarded";
inline constexpr const char* kSpinVideo = "SpinRewarded";
inline constexpr const char* kAwakeVideo = "AwakeRewarded";
inline constexpr const char* kCloseAd = "AdClose";

// Scene tags the autoplayer looks for.
inline constexpr const char* kTagCoin = "Coin";
inline constexpr const char* kTagDorthy = "Dorthy";
inline constexpr const char* kTagRainbowCave = "RainbowCave";
inline constexpr const char* kTagGrassCave = "GrassCave";

}  // namespace game::botnames
