#pragma once

// The game's version, written into every recording: a replay made by another version may
// play differently, and says so.
inline constexpr const char* kGameVersion = "0.14.0";
