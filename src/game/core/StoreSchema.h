#pragma once
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/prefs/Prefs.h"

namespace game {

// The game's access to the preferences store: the active store of the run.
inline tl::Prefs& Store() { return tl::Prefs::Active(); }

// One stored number: its key in the store, its type and the value read while it is absent.
// Reading and writing go through the key so that the type and the default travel with it.
template <typename T>
struct StoreKey {
  std::string_view name;
  T def;

  T Get() const { return Get(Store()); }
  T Get(const tl::Prefs& from) const {
    if constexpr (std::is_same_v<T, int>)
      return from.GetInt(std::string(name), def);
    else
      return from.GetFloat(std::string(name), def);
  }
  void Set(T value) const {
    if constexpr (std::is_same_v<T, int>)
      Store().SetInt(std::string(name), value);
    else
      Store().SetFloat(std::string(name), value);
  }
  bool Stored() const { return Store().HasKey(std::string(name)); }
};
using IntKey = StoreKey<int>;
using FloatKey = StoreKey<float>;

// The whole of what the game keeps in the store. The key strings are what saved games hold:
// a change here loses every player's progress under the old name.
namespace keys {

// Progress and purchases.
inline constexpr IntKey TotalCoins{"TotalCoins", 0};
inline constexpr IntKey AxeDamageLevel{"AxeDamageLevel", 1};
inline constexpr IntKey ScytheDamageLevel{"ScytheDamageLevel", 1};

// Where the run stands, written every frame and restored at start-up.
inline constexpr FloatKey PlayerX{"PlayerX", 0.0f};
inline constexpr FloatKey PlayerZ{"PlayerZ", -5.0f};
inline constexpr FloatKey CurrentZ{"CurrentZ", 0.0f};
inline constexpr IntKey TreeTypeIndex{"TreeTypeIndex", 0};
inline constexpr IntKey TypesSpawned{"TypesSpawned", 0};

// The lands and the companion (0 or 1).
inline constexpr IntKey IsInRainbowLand{"IsInRainbowLand", 0};
inline constexpr IntKey IsinGrassLand{"IsinGrassLand", 0};
inline constexpr IntKey IsMagicForestEntered{"IsMagicForestEntered", 0};
inline constexpr IntKey IsDorthyFollowing{"IsDorthyFollowing", 0};
inline constexpr FloatKey DorthyCharecterX{"DorthyCharecterX", 0.0f};
inline constexpr FloatKey DorthyCharecterZ{"DorthyCharecterZ", 0.0f};

// The first run: 1 once the first start-up is over (its absence wipes the store); 1 once the
// cut scene has been shown.
inline constexpr IntKey PlayingFirstTime{"PlayingFirstTime", 0};
inline constexpr IntKey CutSceneDone{"CutSceneDone", 0};

// The bonus of the last bonus tree felled by contact, so the next draw differs.
inline constexpr IntKey LastSpawnBonus{"LastSpawnBonus", 0};

// The level of the tool of the land: the scythe in the grass land, the axe elsewhere.
inline constexpr const IntKey& ToolLevel(bool scythe) {
  return scythe ? ScytheDamageLevel : AxeDamageLevel;
}

// Keys made at run time.
// The held stock of a tree type, under the type's colour name.
inline IntKey TreeStock(const std::string& color) { return {color, 0}; }
// A key holds a view of its name: a temporary name would be gone before the key is used.
IntKey TreeStock(std::string&&) = delete;
// A felled tree of a planted stage is marked so it is not planted again on restore:
// "<colour><row><column>", value 0, only its presence counts.
inline std::string FelledTreeName(const std::string& color, int row, int column) {
  return color + std::to_string(row) + std::to_string(column);
}
// The trees of a random stage are never replanted; they all share this one marker.
inline constexpr std::string_view kRandomStageTreeName = "R";
inline IntKey FelledTree(const std::string& name) { return {name, 0}; }
IntKey FelledTree(std::string&&) = delete;

}  // namespace keys
}  // namespace game
