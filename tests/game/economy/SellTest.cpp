// Selling the stock of the current land, the coin flight and the delayed counter refresh.
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <string>
#include <vector>

#include "game/world/LoopTestKit.h"
#include "platform/ui/UiRect.h"

namespace {

using testsupport::RealGame;

// The real game, started with `stock` (type name -> count) and `coins` in the store.
struct Shop : RealGame {
  // The store is filled before Build and Begin so that the game starts from these numbers. The
  // landmarks can move only once Build has made them, and they move before Begin so that the two
  // steps after it already see the grass land.
  Shop(const std::map<std::string, int>& stock, int coins, bool grassLand = false) {
    for (const auto& [name, count] : stock) Store().SetInt(name, count);
    Store().SetInt("TotalCoins", coins);
    Build();
    if (grassLand) {
      // Between the cave and the grass land's gate: the land detection says grass land.
      Gm().CaveEntrance->SetPosition({0, 0, -100});
      Gm().GrassGate2->SetPosition({0, 0, 5000});
    }
    Begin();
    Step(2);
  }
  game::TreeType& Type(const std::string& name) {
    for (game::TreeType& t : Gm().TreeTypes)
      if (t._Color == name) return t;
    // A wrong name fails the test, yet the function must still return a valid reference, so the
    // first type stands in.
    ADD_FAILURE() << name;
    return Gm().TreeTypes[0];
  }
  tl::SceneObject* Frame(const std::string& name) {
    return Type(name).CountText->Object().Parent();
  }
  // The live copies of the coin icon (the template itself stays hidden).
  std::vector<tl::SceneObject*> FlyingCoins() {
    std::vector<tl::SceneObject*> out;
    tl::SceneObject* model = Gm().CoinIcon.Get();
    scene->ForEachObject([&](tl::SceneObject& o) {
      // Copies are told from other objects by sharing the model's name, and coins already being
      // destroyed count as gone.
      if (&o != model && o.Name() == model->Name() && !o.IsDestroying()) out.push_back(&o);
    });
    return out;
  }
  int Coins() { return Store().GetInt("TotalCoins", 0); }
  void Sell() {
    In().ScriptPress("Sell");
    Step();
  }
};

TEST(SellTrees, OutsideTheGrassLandSellsTheForestAndTheRainbowForest) {
  Shop s({{"Green", 3}, {"Pine", 2}, {"Pink", 1}, {"Wheat", 4}}, 5);
  const int price = 3 * s.Type("Green")._Cost + 2 * s.Type("Pine")._Cost + s.Type("Pink")._Cost;
  s.Sell();
  EXPECT_EQ(s.Coins(), 5 + price);
  EXPECT_EQ(s.Gm().CoinsText->Text(), game::GameManager::FormatCash(5 + price));
  for (const char* t : {"Green", "Pine", "Pink"}) {
    // The fallback of -1 shows that a 0 was really written and the key not just removed.
    EXPECT_EQ(s.Store().GetInt(t, -1), 0) << t;
    EXPECT_EQ(s.Type(t)._Count, 0) << t;
  }
  EXPECT_EQ(s.Store().GetInt("Wheat", 0), 4) << "crops are sold only in the grass land";
  EXPECT_EQ(s.Type("Wheat")._Count, 4);
}

TEST(SellTrees, InTheGrassLandOnlyTheCropsAreSold) {
  Shop s({{"Green", 3}, {"Wheat", 4}, {"Lavender", 2}}, 0, /*grassLand=*/true);
  ASSERT_TRUE(s.Gm().IsinGrassLand);
  s.Sell();
  EXPECT_EQ(s.Coins(), 4 * s.Type("Wheat")._Cost + 2 * s.Type("Lavender")._Cost);
  EXPECT_EQ(s.Store().GetInt("Green", 0), 3);
  EXPECT_EQ(s.Store().GetInt("Lavender", -1), 0);
}

TEST(SellTrees, CountersKeepTheirNumbersUntilTheRefreshASecondLater) {
  Shop s({{"Green", 3}, {"Pine", 2}}, 0);
  ASSERT_TRUE(s.Frame("Green")->ActiveSelf());
  ASSERT_FALSE(s.Frame("Birch")->ActiveSelf()) << "no stock, no counter";
  s.Sell();
  EXPECT_EQ(s.Type("Green").CountText->Text(), "3");
  EXPECT_TRUE(s.Frame("Green")->ActiveSelf());
  // The step inside Sell counts too: 51 steps of 1/60 s make 0.85 s, and the next 12 bring it to
  // 63, or 1.05 s.
  s.Step(50);  // 0.85 s
  EXPECT_EQ(s.Type("Green").CountText->Text(), "3");
  EXPECT_TRUE(s.Frame("Green")->ActiveSelf());
  s.Step(12);  // past 1 s
  EXPECT_EQ(s.Type("Green").CountText->Text(), "0");
  EXPECT_FALSE(s.Frame("Green")->ActiveSelf());
  EXPECT_FALSE(s.Frame("Pine")->ActiveSelf());
}

TEST(SellTrees, TenCoinsFlyFromEachSoldCounterToTheBalanceAndGo) {
  Shop s({{"Green", 3}, {"Pine", 2}, {"Birch", 0}}, 0);
  const glm::vec3 start = s.Type("Green").CountText->Object().Position();

  s.In().ScriptPress("Sell");
  s.Step(1, 0.0f);  // the sale's own frame, with no time passing
  auto coins = s.FlyingCoins();
  ASSERT_EQ(coins.size(), 20u) << "ten per sold type, none for a type without stock";
  int nearGreen = 0;
  for (tl::SceneObject* c : coins) {
    EXPECT_TRUE(c->ActiveSelf());
    EXPECT_EQ(c->Parent(), s.Gm().CoinIcon->Parent());
    const glm::vec3 p = c->Position();
    EXPECT_EQ(p.z, 0.0f);
    // A box 100 units wide and high around the counter, closed on the low side and open on the
    // high side.
    if (p.x >= start.x - 50 && p.x < start.x + 50 && p.y >= start.y - 50 && p.y < start.y + 50)
      ++nearGreen;
  }
  // At least ten rather than exactly ten, because coins from the Pine counter may begin inside the
  // same box.
  EXPECT_GE(nearGreen, 10) << "they start around the counter";

  s.Step(42);  // 0.7 s: the first have landed and gone, the last (0.27 s later) fly on
  coins = s.FlyingCoins();
  EXPECT_GT(coins.size(), 0u);
  EXPECT_LT(coins.size(), 20u);
  s.Step(12);  // 0.9 s: every flight is over
  EXPECT_TRUE(s.FlyingCoins().empty());
}

// The first sale has already emptied the stock even though the counter still shows the old number.
// The second comes about 0.1 s later, while the first ten coins are still in flight, so another
// launch would raise the count above ten.
TEST(SellTrees, ASecondSaleWithinASecondPaysNothingAndLaunchesNothing) {
  Shop s({{"Green", 3}}, 0);
  s.Sell();
  const int after = s.Coins();
  EXPECT_EQ(after, 3 * s.Type("Green")._Cost);
  EXPECT_EQ(s.FlyingCoins().size(), 10u);
  s.Step(5);
  s.Sell();
  EXPECT_EQ(s.Coins(), after);
  EXPECT_EQ(s.FlyingCoins().size(), 10u);
}

TEST(SellTrees, AnEmptyStockChangesNothingButStillRefreshes) {
  Shop s({}, 1234);
  // Marker texts that no amount would give, so the test can see both labels rewritten though
  // nothing was sold: the balance at once, the counter after the delay.
  s.Gm().CoinsText->SetText("stale");
  s.Type("Green").CountText->SetText("stale");
  s.Sell();
  EXPECT_EQ(s.Coins(), 1234);
  EXPECT_TRUE(s.FlyingCoins().empty());
  EXPECT_EQ(s.Gm().CoinsText->Text(), "1,234");
  s.Step(62);
  EXPECT_EQ(s.Type("Green").CountText->Text(), "0");
}

TEST(SellTrees, TheBalanceSaturatesAtTheLargestInteger) {
  {
    Shop s({{"Green", 3}}, INT_MAX - 5);
    s.Sell();
    EXPECT_EQ(s.Coins(), INT_MAX);
    EXPECT_EQ(s.Gm().CoinsText->Text(), "2147.5M");
  }
  {
    // At a price of 8 or more, 300000000 pieces pass the largest int before the balance is even
    // added, so clamping only the final sum would be too late.
    Shop s({{"Green", 300000000}}, 0);  // the amount itself does not fit
    s.Sell();
    EXPECT_EQ(s.Coins(), INT_MAX);
  }
}

}  // namespace
