#pragma once
#include "game/core/StoreSchema.h"

namespace game {

// Coin additions saturate at the largest 32-bit integer instead of wrapping negative.
inline int SaturatingAdd(int a, int b) {
  const long long s = static_cast<long long>(a) + b;
  if (s > 2147483647LL) return 2147483647;
  if (s < -2147483647LL - 1) return -2147483647 - 1;
  return static_cast<int>(s);
}

// Reads "TotalCoins", adds `amount` (saturating) and writes it back; returns the new balance.
inline int AddCoins(int amount) {
  const int total = SaturatingAdd(keys::TotalCoins.Get(), amount);
  keys::TotalCoins.Set(total);
  return total;
}

}  // namespace game
