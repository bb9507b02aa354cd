// The store's keys are what saved games hold: a key renamed or a default changed in code
// silently loses or alters every player's progress. These pin them to the strings on disk.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "game/core/StoreSchema.h"
#include "game/core/StoredRanges.h"

namespace {

namespace keys = game::keys;

TEST(StoreSchema, KeysKeepTheStringsAndDefaultsSavedGamesHold) {
  const struct {
    game::IntKey key;
    const char* stored;
    int def;
  } ints[] = {
      {keys::TotalCoins, "TotalCoins", 0},
      {keys::AxeDamageLevel, "AxeDamageLevel", 1},
      {keys::ScytheDamageLevel, "ScytheDamageLevel", 1},
      {keys::TreeTypeIndex, "TreeTypeIndex", 0},
      {keys::TypesSpawned, "TypesSpawned", 0},
      {keys::IsInRainbowLand, "IsInRainbowLand", 0},
      {keys::IsinGrassLand, "IsinGrassLand", 0},
      {keys::IsMagicForestEntered, "IsMagicForestEntered", 0},
      {keys::IsDorthyFollowing, "IsDorthyFollowing", 0},
      {keys::PlayingFirstTime, "PlayingFirstTime", 0},
      {keys::CutSceneDone, "CutSceneDone", 0},
      {keys::LastSpawnBonus, "LastSpawnBonus", 0},
  };
  for (const auto& c : ints) {
    EXPECT_EQ(c.key.name, c.stored);
    EXPECT_EQ(c.key.def, c.def) << c.stored;
  }
  const struct {
    game::FloatKey key;
    const char* stored;
    float def;
  } floats[] = {
      {keys::PlayerX, "PlayerX", 0.0f},
      {keys::PlayerZ, "PlayerZ", -5.0f},
      {keys::CurrentZ, "CurrentZ", 0.0f},
      {keys::DorthyCharecterX, "DorthyCharecterX", 0.0f},
      {keys::DorthyCharecterZ, "DorthyCharecterZ", 0.0f},
  };
  for (const auto& c : floats) {
    EXPECT_EQ(c.key.name, c.stored);
    EXPECT_EQ(c.key.def, c.def) << c.stored;
  }
}

TEST(StoreSchema, KeysMadeAtRunTimeKeepTheirPatterns) {
  const std::string green = "Green";
  EXPECT_EQ(keys::TreeStock(green).name, "Green");
  EXPECT_EQ(keys::FelledTreeName("Green", 3, 7), "Green37");
  EXPECT_EQ(keys::FelledTreeName("Red", 12, 0), "Red120");
  EXPECT_EQ(keys::kRandomStageTreeName, "R");
  EXPECT_EQ(&keys::ToolLevel(false), &keys::AxeDamageLevel);
  EXPECT_EQ(&keys::ToolLevel(true), &keys::ScytheDamageLevel);
}

// A key reads and writes the store the game uses, and an absent key reads as its default;
// the restore's range check puts back that same default.
TEST(StoreSchema, KeysGoToTheActiveStoreWithTheirDefaults) {
  std::unique_ptr<tl::Prefs> store = tl::Prefs::InMemory();
  tl::Prefs::SetActive(store.get());
  EXPECT_EQ(keys::AxeDamageLevel.Get(), 1);
  EXPECT_EQ(keys::PlayerZ.Get(), -5.0f);
  EXPECT_FALSE(keys::AxeDamageLevel.Stored());
  keys::AxeDamageLevel.Set(4);
  keys::PlayerZ.Set(12.5f);
  EXPECT_EQ(store->GetInt("AxeDamageLevel", 0), 4);
  EXPECT_EQ(store->GetFloat("PlayerZ", 0), 12.5f);
  EXPECT_EQ(keys::AxeDamageLevel.Get(*store), 4);

  store->SetInt("ScytheDamageLevel", 0);
  EXPECT_EQ(game::RestoredInt(keys::ScytheDamageLevel, 1, 40), 1);
  EXPECT_EQ(store->GetInt("ScytheDamageLevel", 0), 1);
  store->SetFloat("PlayerZ", -1e9f);
  EXPECT_EQ(game::RestoredFloat(keys::PlayerZ, -1000, 1e6f), -5.0f);
  EXPECT_EQ(store->GetFloat("PlayerZ", 0), -5.0f);
  tl::Prefs::SetActive(nullptr);
}

}  // namespace
