// The short coin text: its bands, rounding and the group separator setting.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "game/core/GameManager.h"
#include "game/economy/CashFormat.h"

namespace {

using game::GameManager;

TEST(FormatCash, PrintsEachBandWithItsPattern) {
  struct Case {
    int num;
    const char* text;
  };
  // The band is chosen from the raw amount and only then rounded, so 999950 stays in thousands and
  // prints 1000k, not 1M. Two decimals shrink to one from 100000 and again from 100000000, and
  // trailing zeros are dropped: 12500 gives 12.5k.
  const Case cases[] = {
      {0, "0"},
      {7, "7"},
      {950, "950"},
      {1000, "1,000"},
      {9999, "9,999"},
      {10000, "10k"},
      {10004, "10k"},
      {10005, "10.01k"},  // half away from zero
      {12340, "12.34k"},
      {12345, "12.35k"},
      {12500, "12.5k"},
      {99994, "99.99k"},
      {99995, "100k"},
      {99999, "100k"},
      {100000, "100k"},
      {123450, "123.5k"},
      {123456, "123.5k"},
      {999949, "999.9k"},
      {999950, "1000k"},
      {999999, "1000k"},
      {1000000, "1M"},
      {1234567, "1.23M"},
      {1235000, "1.24M"},
      {1500000, "1.5M"},
      {99999999, "100M"},
      {100000000, "100M"},
      {123456789, "123.5M"},
      {2097152000, "2097.2M"},
      {INT_MAX, "2147.5M"},
  };
  for (const Case& c : cases) EXPECT_EQ(GameManager::FormatCash(c.num), c.text) << c.num;
}

TEST(FormatCash, NegativeAmountsStayInThePlainBand) {
  EXPECT_EQ(GameManager::FormatCash(-5), "-5");
  EXPECT_EQ(GameManager::FormatCash(-12345), "-12,345");
  // INT_MIN has no positive counterpart in an int, so a formatter that simply negated its input
  // would overflow here.
  EXPECT_EQ(GameManager::FormatCash(INT_MIN), "-2,147,483,648");
}

TEST(FormatCash, TheGroupSeparatorIsASetting) {
  // A reference to the shared setting, so a change made here reaches later calls; the old value
  // has to be put back for the tests that follow.
  std::string& sep = game::CashGroupSeparator();
  const std::string saved = sep;
  sep = ".";
  EXPECT_EQ(GameManager::FormatCash(9999), "9.999");
  EXPECT_EQ(GameManager::FormatCash(12345), "12.35k") << "the decimal point is not the separator";
  sep = "\xC2\xA0";  // a no-break space
  // The literal is split because a hex escape takes in all the hex digits after it, and the zeros
  // would become part of it.
  EXPECT_EQ(GameManager::FormatCash(1000),
            "1\xC2\xA0"
            "000");
  sep = "";
  EXPECT_EQ(GameManager::FormatCash(9999), "9999");
  sep = saved;
  EXPECT_EQ(GameManager::FormatCash(9999), "9,999");
}

}  // namespace
