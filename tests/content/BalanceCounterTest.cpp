// The balance on the screen counts up as the coins of a sale arrive; the stored balance and the
// game's own balance label are exact from the moment of the sale.
#include <gtest/gtest.h>

#include <string>

#include "game/world/LoopTestKit.h"
#include "platform/ui/UiText.h"

namespace {

struct Purse : testsupport::RealGame {
  Purse() {
    // Stock and coins are stored before Start, so the game begins with something to sell and a
    // balance of 1,000.
    Store().SetInt("Green", 10);
    Store().SetInt("TotalCoins", 1000);
    Start();
    Step(3);
    shown = scene->Find("CoinsTextShown")->Get<tl::UiText>();
  }
  std::string Exact() { return Gm().CoinsText->Text(); }
  tl::UiText* shown = nullptr;
};

// Keeps the digits and drops the rest, so "1,000" becomes 1000. Text without a digit gives -1,
// which fails the check against the last value in the loop below.
long long Number(const std::string& s) {
  std::string digits;
  for (char c : s)
    if (c >= '0' && c <= '9') digits += c;
  return digits.empty() ? -1 : std::stoll(digits);
}

TEST(BalanceCounter, CountsUpAsTheCoinsArriveWhileTheStoredBalanceIsExact) {
  Purse p;
  ASSERT_EQ(p.shown->Text(), "1,000");
  p.In().ScriptPress("Sell");
  p.Step();
  const int total = p.Store().GetInt("TotalCoins", 0);
  ASSERT_GT(total, 1000);
  const std::string exact = game::GameManager::FormatCash(total);
  EXPECT_EQ(p.Exact(), exact) << "the game's label is exact at once";
  EXPECT_EQ(p.shown->Text(), "1,000") << "no coin has arrived yet";
  long long last = 1000;
  bool between = false;
  // The stored total must hold still in all 90 frames while the shown number climbs towards it.
  // Equal neighbours are allowed, since the number may rest between two coins.
  for (int f = 0; f < 90; ++f) {
    p.Step();
    EXPECT_EQ(p.Store().GetInt("TotalCoins", 0), total);
    const long long now = Number(p.shown->Text());
    EXPECT_GE(now, last) << "counts down, frame " << f;
    // Strict on both sides: neither 1000 nor the total counts, so a label that jumps straight from
    // one to the other leaves this false.
    between = between || (now > 1000 && now < total);
    last = now;
  }
  EXPECT_TRUE(between) << "never counted through the values in between";
  EXPECT_EQ(p.shown->Text(), exact);
}

TEST(BalanceCounter, SpendingShowsAtOnce) {
  Purse p;
  // The coins are written straight to the store without a sale, so there is no flying coin for the
  // label to wait for.
  p.Store().SetInt("TotalCoins", 5000);
  p.Step();
  EXPECT_EQ(p.shown->Text(), "5,000") << "a gain with no coins flying shows at once";
  p.Gm().UpgradeAxe();
  p.Step();
  EXPECT_EQ(p.shown->Text(), p.Exact());
  EXPECT_EQ(p.shown->Text(), game::GameManager::FormatCash(p.Store().GetInt("TotalCoins", 0)));
}

}  // namespace
