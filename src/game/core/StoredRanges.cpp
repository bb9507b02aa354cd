/*
 * Reads a stored number through its key and checks it against the caller's range, falling back on
 * the key's own default.
 */
#include "game/core/StoredRanges.h"

#include <fmt/format.h>

#include "game/core/StoreKeys.h"
#include "platform/core/Log.h"

namespace game {

int RestoredInt(const IntKey& key, int lo, int hi) {
  const int v = key.Get();
  // Both ends are allowed. The default is not checked against the range, so callers must pass
  // bounds that contain it.
  if (v >= lo && v <= hi) return v;
  tl::Log::Error(
      fmt::format("stored {} {} is outside {} to {}; taken as {}", key.name, v, lo, hi, key.def));
  key.Set(key.def);
  return key.def;
}

float RestoredFloat(const FloatKey& key, float lo, float hi) {
  const float v = key.Get();
  if (v >= lo && v <= hi) return v;  // false for NaN
  tl::Log::Error(
      fmt::format("stored {} {} is outside {} to {}; taken as {}", key.name, v, lo, hi, key.def));
  key.Set(key.def);
  return key.def;
}

}  // namespace game
