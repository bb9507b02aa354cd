#pragma once
// The names shared by the characters' animators and the game: the parameters the game sets
// and the transitions read, and the events the clips fire into the player's animation
// script. The rigs are built from the same names, so a rename that misses one fails the build.
namespace game::anim {

// Parameters.
inline constexpr const char* kSpeed = "Speed";        // walking (above 0.1) or standing
inline constexpr const char* kRunType = "RunType";    // 0 run, 1 saw run, 2 flight
inline constexpr const char* kCutSpeed = "CutSpeed";  // the chop's speed step of the bonuses
inline constexpr const char* kIsSpin = "IsSpin";

// Events of the clips, handled by the player's animation script.
inline constexpr const char* kStep = "Step";
inline constexpr const char* kActionStarted = "ActionStarted";
inline constexpr const char* kActionCompleted = "ActionCompleted";

}  // namespace game::anim
