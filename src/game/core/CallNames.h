#pragma once
// The methods the game calls later by name (Invoke), each declared once for the call and for
// the component's CallMethod table, so a call to a name no table answers fails the build.
namespace game::calls {

inline constexpr const char* kUpdateTreeCounts = "UpdateTreeCounts";  // GameManager
inline constexpr const char* kGiveReward = "GiveReward";              // AdManager
inline constexpr const char* kGiveReward2 = "GiveReward2";            // AdManager
inline constexpr const char* kGiveReward3 = "GiveReward3";            // AdManager
inline constexpr const char* kSetPos = "SetPos";                      // Mountain
inline constexpr const char* kDis = "Dis";                            // CutSceneScript
inline constexpr const char* kDis2 = "Dis2";                          // CutSceneScript
inline constexpr const char* kCutDelay = "CutDelay";                  // PlayerAnimaterScript

}  // namespace game::calls
