// Tool upgrades: price, damage and scale by level, refusals, the scythe in the grass land.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>

#include "game/world/LoopTestKit.h"

namespace {

using testsupport::RealGame;

// The price starts at 1000 and doubles: level 5 costs 16000 and level 22 costs 2097152000, the
// last that fits an int. Level 23 would need 4194304000, hence the wider type.
long long Price(int level) { return 1000LL << (level - 1); }

struct Smithy : RealGame {
  Smithy(int axeLevel, int scytheLevel, int coins, bool grassLand = false) {
    // A level of 0 leaves the key out of the store, so the game falls back to its default level.
    if (axeLevel > 0) Store().SetInt("AxeDamageLevel", axeLevel);
    if (scytheLevel > 0) Store().SetInt("ScytheDamageLevel", scytheLevel);
    Store().SetInt("TotalCoins", coins);
    Build();
    // Measured between Build and Begin, so that growth is compared with the placed size and not
    // with one already scaled for the stored level.
    axeScale = Gm().AxeTrans->LocalScale();
    scytheScale = Gm().ScytheTrans->LocalScale();
    if (grassLand) {
      Gm().CaveEntrance->SetPosition({0, 0, -100});
      Gm().GrassGate2->SetPosition({0, 0, 5000});
    }
    Begin();
    Step(2);
  }
  int Coins() { return Store().GetInt("TotalCoins", 0); }
  bool ButtonOn() { return In().IsButtonBindingEnabled(Gm().AxeUpgradeBtn->buttonName); }
  std::string PriceLabel() { return Gm().UpgradeAxeRequiredCoinsText->Text(); }
  void Press() {
    In().ScriptPress("Upgrade");
    Step();
  }
  glm::vec3 axeScale{0}, scytheScale{0};  // as placed in the scene
};

// Each level adds 5 percent up to a doubling: level 2 gives 1.10, level 20 reaches 2.0, and levels
// 21 and 22 stay there.
float Factor(int level) { return 1.0f + std::min(1.0f, 0.05f * static_cast<float>(level)); }

TEST(UpgradeAxe, EachLevelAddsDamageDoublesThePriceAndGrowsTheTool) {
  // Levels 19 to 21 straddle the point where growth stops, and 22 is the top level.
  for (int to : {2, 3, 10, 19, 20, 21, 22}) {
    SCOPED_TRACE(to);
    const int from = to - 1;
    Smithy s(from, 0, static_cast<int>(Price(from)));  // exactly the price in coins
    EXPECT_EQ(s.Gm().UpgradeAxeRequiredCoins, Price(from));
    EXPECT_FLOAT_EQ(s.Gm()._AxeScript->AxeDamage, 100.0f * static_cast<float>(from));
    ASSERT_TRUE(s.ButtonOn());
    s.Press();
    EXPECT_EQ(s.Coins(), 0);
    EXPECT_EQ(s.Store().GetInt("AxeDamageLevel", 0), to);
    EXPECT_FLOAT_EQ(s.Gm()._AxeScript->AxeDamage, 100.0f * static_cast<float>(to));
    EXPECT_EQ(s.Gm().UpgradeAxeRequiredCoins, Price(to));
    EXPECT_EQ(s.PriceLabel(), game::GameManager::FormatCash(static_cast<int>(Price(to))));
    const glm::vec3 scale = s.Gm().AxeTrans->LocalScale();
    EXPECT_NEAR(scale.x, s.axeScale.x * Factor(to), 1e-5f);
    EXPECT_NEAR(scale.y, s.axeScale.y * Factor(to), 1e-5f);
    EXPECT_NEAR(scale.z, s.axeScale.z * Factor(to), 1e-5f);
    EXPECT_FALSE(s.ButtonOn()) << "a balance of 0 covers no price";
    // The scythe is not touched.
    EXPECT_FALSE(s.Store().HasKey("ScytheDamageLevel"));
    EXPECT_EQ(s.Gm().UpgradeScytheRequiredCoins, 1000);
    EXPECT_FLOAT_EQ(s.Gm()._AxeScript->ScytheDamage, 100);
  }
}

TEST(UpgradeAxe, FirstUpgradeFromAFreshStore) {
  Smithy s(0, 0, 1500);
  EXPECT_EQ(s.PriceLabel(), "1,000");
  s.Press();
  EXPECT_EQ(s.Coins(), 500);
  EXPECT_EQ(s.Gm().CoinsText->Text(), "500");
  EXPECT_EQ(s.Store().GetInt("AxeDamageLevel", 0), 2);
  EXPECT_FLOAT_EQ(s.Gm()._AxeScript->AxeDamage, 200);
  EXPECT_EQ(s.Gm().UpgradeAxeRequiredCoins, 2000);
  EXPECT_EQ(s.PriceLabel(), "2,000");
  EXPECT_NEAR(s.Gm().AxeTrans->LocalScale().x, s.axeScale.x * 1.10f, 1e-5f);
}

TEST(UpgradeAxe, RefusedWithNoChangeBelowThePriceOrAtTheTopLevel) {
  struct Case {
    int level;
    int coins;
  };
  // The first two are one coin short of 1000 and 16000. The third has enough for the shown price
  // of 2097152000, so only the level can be the reason for refusal.
  for (const Case c : {Case{1, 999}, Case{5, 15999}, Case{22, INT_MAX}}) {
    SCOPED_TRACE(c.level);
    Smithy s(c.level, 0, c.coins);
    EXPECT_FALSE(s.ButtonOn());
    const std::string label = s.PriceLabel();
    const glm::vec3 scale = s.Gm().AxeTrans->LocalScale();
    const int price = s.Gm().UpgradeAxeRequiredCoins;
    s.Gm().UpgradeAxe();  // straight in, past the disabled button
    // The same refusal has to hold through the button as well as through the direct call.
    s.Press();
    EXPECT_EQ(s.Coins(), c.coins);
    EXPECT_EQ(s.Store().GetInt("AxeDamageLevel", 0), c.level);
    EXPECT_FLOAT_EQ(s.Gm()._AxeScript->AxeDamage, 100.0f * static_cast<float>(c.level));
    EXPECT_EQ(s.Gm().UpgradeAxeRequiredCoins, price);
    EXPECT_EQ(s.PriceLabel(), label);
    EXPECT_EQ(s.Gm().AxeTrans->LocalScale(), scale);
    EXPECT_FALSE(s.ButtonOn());
  }
  Smithy top(22, 0, INT_MAX);
  EXPECT_EQ(top.PriceLabel(), "2097.2M") << "the last price stays shown";
}

TEST(UpgradeAxe, AStoredLevelBelowOneCountsAsLevelOne) {
  // Begins with a valid level and damages the store only afterwards, so the bad value meets the
  // upgrade itself and not the restore at the start.
  Smithy s(1, 0, 5000);
  s.Store().SetInt("AxeDamageLevel", -3);  // a damaged save
  // Marks the end of the log so that only lines written from the upgrade on are looked at.
  size_t cursor = tl::Log::Count();
  s.Gm().UpgradeAxe();
  const auto lines = tl::Log::Since(cursor);
  EXPECT_FALSE(lines.empty()) << "the bad stored level is reported";
  EXPECT_EQ(s.Coins(), 4000);
  EXPECT_EQ(s.Store().GetInt("AxeDamageLevel", 0), 2);
  EXPECT_FLOAT_EQ(s.Gm()._AxeScript->AxeDamage, 200) << "never a negative damage";
  EXPECT_EQ(s.Gm().UpgradeAxeRequiredCoins, 2000);
}

TEST(UpgradeAxe, InTheGrassLandOnlyTheScytheIsUpgraded) {
  // 1000 coins cover the scythe at level 1 but not the axe at level 3, which costs 4000. The axe's
  // level, damage, price and scale are checked afterwards to show that the press left them alone.
  Smithy s(3, 1, 1000, /*grassLand=*/true);
  ASSERT_TRUE(s.Gm().IsinGrassLand);
  EXPECT_EQ(s.PriceLabel(), "1,000") << "the scythe's price shows in the grass land";
  const glm::vec3 axe = s.Gm().AxeTrans->LocalScale();
  s.Press();
  EXPECT_EQ(s.Coins(), 0);
  EXPECT_EQ(s.Store().GetInt("ScytheDamageLevel", 0), 2);
  EXPECT_FLOAT_EQ(s.Gm()._AxeScript->ScytheDamage, 200);
  EXPECT_EQ(s.Gm().UpgradeScytheRequiredCoins, 2000);
  EXPECT_EQ(s.PriceLabel(), "2,000");
  EXPECT_NEAR(s.Gm().ScytheTrans->LocalScale().x, s.scytheScale.x * 1.10f, 1e-5f);
  EXPECT_EQ(s.Store().GetInt("AxeDamageLevel", 0), 3);
  EXPECT_FLOAT_EQ(s.Gm()._AxeScript->AxeDamage, 300);
  EXPECT_EQ(s.Gm().UpgradeAxeRequiredCoins, 4000);
  EXPECT_EQ(s.Gm().AxeTrans->LocalScale(), axe);
}

}  // namespace
