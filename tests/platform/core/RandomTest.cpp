/*
 * Two generators with the same seed must agree draw by draw while integers stay below the upper
 * bound and floats within both ends.
 */
#include <gtest/gtest.h>

#include "platform/core/Random.h"

TEST(RandomTest, RangesHoldTheirBoundsAndSeedsReproduce) {
  tl::Random a(42), b(42);
  bool sawLow = false, sawHigh = false;
  for (int i = 0; i < 5000; ++i) {
    const int v = a.Range(1, 9);
    ASSERT_EQ(v, b.Range(1, 9));
    ASSERT_GE(v, 1);
    ASSERT_LT(v, 9);
    sawLow |= v == 1;
    sawHigh |= v == 8;
    const float f = a.Range(25.0f, 26.0f);
    // b must make the same draws as a to stay comparable in the next round.
    b.Range(25.0f, 26.0f);
    ASSERT_GE(f, 25.0f);
    ASSERT_LE(f, 26.0f);
  }
  EXPECT_TRUE(sawLow && sawHigh);
  EXPECT_EQ(a.Range(5, 5), 5);
  EXPECT_EQ(a.Range(-50, -49), -50);
}
