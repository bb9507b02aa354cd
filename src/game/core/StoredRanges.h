#pragma once
#include "game/core/StoreSchema.h"

namespace game {

// What play can produce, for the restore's checks of stored numbers.
// The spawn front and the player's z stay below this: at a million units a float still tells
// rows 1.2 apart, and a walk there takes days.
inline constexpr float kFarthestZ = 1e6f;
// The reverse limit and the cut scene keep the player within a few hundred units behind 0.
inline constexpr float kLowestZ = -1000.0f;
// The player's x stays on the forest's strip between its walls (at ±7.6).
inline constexpr float kWidestX = 10.0f;

// Reads a stored number for the restore. A value outside [lo, hi] (NaN and infinities
// included) cannot come from play: it is logged, replaced in the store by the default so that
// every later reader agrees, and the key's default is returned. Absent keys read as the default.
int RestoredInt(const IntKey& key, int lo, int hi);
float RestoredFloat(const FloatKey& key, float lo, float hi);

}  // namespace game
