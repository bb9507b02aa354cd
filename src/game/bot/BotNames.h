#pragma once
// The names the bot and the invariant checker use, declared once so every use is checked by
// the compiler: the named buttons and axes the game's frame step and key map read, the scene
// tags, and the store keys they watch.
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

// Store keys read (never written).
inline constexpr const char* kKeyCoins = "TotalCoins";
inline constexpr const char* kKeyAxeLevel = "AxeDamageLevel";
inline constexpr const char* kKeyScytheLevel = "ScytheDamageLevel";
inline constexpr const char* kKeyDorthyFollowing = "IsDorthyFollowing";

}  // namespace game::botnames
