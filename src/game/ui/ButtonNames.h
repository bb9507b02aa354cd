#pragma once
// The named buttons the game reads from the input: the HUD's buttons, the keys mapped onto
// them and the action button. The scene builds its buttons under these names and the bot
// presses them, so a button renamed in one place and not another fails the build.
namespace game::buttons {

inline constexpr const char* kSetting = "Setting";
inline constexpr const char* kCloseSetting = "CloseSetting";
inline constexpr const char* kMusic = "Music";
inline constexpr const char* kFX = "FX";
inline constexpr const char* kSell = "Sell";
inline constexpr const char* kOnUpgradePop = "OnUpgradePop";
inline constexpr const char* kUpgrade = "Upgrade";
inline constexpr const char* kPopClose = "PopClose";
inline constexpr const char* kCoinsRewarded = "CoinsRewarded";
inline constexpr const char* kElectricRewarded = "ElectricRewarded";
inline constexpr const char* kSpinRewarded = "SpinRewarded";
inline constexpr const char* kAwakeRewarded = "AwakeRewarded";
inline constexpr const char* kAdClose = "AdClose";
inline constexpr const char* kJump = "Jump";

}  // namespace game::buttons
