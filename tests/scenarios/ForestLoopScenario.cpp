// The first whole loop from a fresh save: walk up to the forest, chop by standing still, sell,
// walk on through the gap, chop again, then restart from the same save directory.
#include <unistd.h>

#include <filesystem>
#include <regex>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "game/world/LoopTestKit.h"
#include "support/TempDir.h"

namespace {

using testsupport::RealGame;

float RowZ(int r) {
  float z = 0;
  for (int i = 0; i < r; ++i) z += 1.2f;
  return z;
}
float ColumnX(int r, int c) {
  float x = (r % 2 == 0) ? -6.0f : -5.4f;
  for (int i = 0; i < c; ++i) x += 1.2f;
  return x;
}

// The felled-tree markers of the first forest type in the store.
std::set<std::string> FelledMarkers(const tl::Prefs& store) {
  static const std::regex marker("Green[0-9]+");
  std::set<std::string> out;
  for (const auto& [key, value] : store.Ints())
    if (std::regex_match(key, marker)) out.insert(key);
  return out;
}

std::set<std::string> LiveKeys(const RealGame& g) {
  std::set<std::string> out;
  for (game::Tree* t : g.Trees()) out.insert(t->Key);
  return out;
}

void Walk(RealGame& g, float seconds) {
  g.In().ScriptSetAxis("Vertical", 1);
  g.Step(static_cast<int>(seconds * 60));
  g.In().ScriptSetAxis("Vertical", 0);
}

TEST(ForestLoop, WalkChopSellAndRestartFromTheSameSave) {
  testsupport::TempDir dir("loop");
  int firstSale = 0;
  int stockAtExit = 0;
  float zAtExit = 0;
  std::set<std::string> felled;
  {
    auto store = tl::Prefs::Open(dir.Path());
    ASSERT_TRUE(store->IsPersistent());
    // A fresh save; only the opening cut scene is marked as seen.
    RealGame g(RealGame::Save::PlayedWithCompanion, store.get());
    g.Start();
    g.Step();

    // Rows of the first forest type stand ahead on the staggered grid, all of them at once
    // behind the loading screen, up to the first row more than 25 ahead (z 20.4).
    const auto trees = g.Trees();
    ASSERT_EQ(trees.size(), 180u);
    const float playerZ = g.built.player->Position().z;
    EXPECT_FLOAT_EQ(playerZ, -5);
    for (game::Tree* t : trees) {
      ASSERT_EQ(t->_TypeName, "Green");
      const std::string digits = t->Key.substr(5);
      ASSERT_EQ(t->Key.substr(0, 5), "Green");
      const int r = std::stoi(digits.substr(0, digits.size() - 1));
      const int c = digits.back() - '0';
      const glm::vec3 p = t->Object().Position();
      EXPECT_EQ(p.x, ColumnX(r, c)) << t->Key;
      EXPECT_EQ(p.z, RowZ(r)) << t->Key;
      EXPECT_EQ(p.y, 0.0f);
      EXPECT_GT(p.z, playerZ);
    }

    // Walking forward: the first row stops the player; standing still chops it.
    Walk(g, 3);
    const float stopZ = g.built.player->Position().z;
    EXPECT_GT(stopZ, -2.0f) << "walked up to the forest";
    EXPECT_LT(stopZ, 0.0f) << "the trees are solid";
    EXPECT_TRUE(FelledMarkers(g.Store()).empty()) << "nothing is chopped while moving";
    g.Step(240);

    felled = FelledMarkers(g.Store());
    ASSERT_FALSE(felled.empty()) << "standing at the row fells the tree in front";
    for (const std::string& k : felled) {
      EXPECT_EQ(g.Store().GetInt(k, -1), 0);
      EXPECT_EQ(LiveKeys(g).count(k), 0u) << k;
    }
    const int stock = g.Store().GetInt("Green", 0);
    EXPECT_EQ(stock, static_cast<int>(felled.size()));
    EXPECT_EQ(g.Gm().TreeTypes[0]._Count, stock);
    EXPECT_EQ(g.Gm().TreeTypes[0].CountText->Text(), std::to_string(stock));

    g.In().ScriptPress("Sell");
    g.Step();
    firstSale = g.Gm().TreeTypes[0]._Cost * stock;
    EXPECT_EQ(g.Store().GetInt("TotalCoins", 0), firstSale);
    EXPECT_EQ(g.Store().GetInt("Green", -1), 0);
    EXPECT_EQ(g.Gm().CoinsText->Text(), game::GameManager::FormatCash(firstSale));

    // The gap lets the player on to the next row, where the next chop begins.
    Walk(g, 1);
    EXPECT_GT(g.built.player->Position().z, stopZ + 1.0f) << "advanced through the gap";
    g.Step(240);
    felled = FelledMarkers(g.Store());
    stockAtExit = g.Store().GetInt("Green", 0);
    EXPECT_GE(stockAtExit, 1);
    zAtExit = g.built.player->Position().z;
    store->Close();
  }
  tl::Prefs::SetActive(nullptr);

  auto store = tl::Prefs::Open(dir.Path());
  RealGame g(RealGame::Save::Fresh, store.get());
  g.Start();
  g.Step(2);
  EXPECT_NEAR(g.built.player->Position().z, zAtExit, 1e-3f);
  EXPECT_EQ(g.Store().GetInt("TotalCoins", 0), firstSale);
  EXPECT_EQ(g.Gm().CoinsText->Text(), game::GameManager::FormatCash(firstSale));
  EXPECT_EQ(g.Gm().TreeTypes[0]._Count, stockAtExit);
  EXPECT_EQ(g.Gm().TreeTypes[0].CountText->Text(), std::to_string(stockAtExit));
  const std::set<std::string> live = LiveKeys(g);
  ASSERT_FALSE(live.empty());
  for (const std::string& k : felled) EXPECT_EQ(live.count(k), 0u) << "felled slot rebuilt: " << k;
  EXPECT_EQ(live.count("Green00"), 1u) << "the rest of the first row stands again";
}

}  // namespace
