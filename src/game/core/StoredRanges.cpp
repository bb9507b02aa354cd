#include "game/core/StoredRanges.h"

#include <fmt/format.h>

#include "game/core/StoreKeys.h"
#include "platform/core/Log.h"

namespace game {

int RestoredInt(const std::string& key, int def, int lo, int hi) {
  const int v = Store().GetInt(key, def);
  if (v >= lo && v <= hi) return v;
  tl::Log::Error(fmt::format("stored {} {} is outside {} to {}; taken as {}", key, v, lo, hi, def));
  Store().SetInt(key, def);
  return def;
}

float RestoredFloat(const std::string& key, float def, float lo, float hi) {
  const float v = Store().GetFloat(key, def);
  if (v >= lo && v <= hi) return v;  // false for NaN
  tl::Log::Error(fmt::format("stored {} {} is outside {} to {}; taken as {}", key, v, lo, hi, def));
  Store().SetFloat(key, def);
  return def;
}

}  // namespace game
