// The HUD of a flight: no move stick while it cannot move the player, and a hint on how to
// steer at the start.
#include <gtest/gtest.h>

#include "game/world/LoopTestKit.h"

namespace {

TEST(FlightHud, StickGoesAndTheSwipeHintShowsForTheFlight) {
  testsupport::RealGame g;
  g.Start();
  g.Step(60);
  tl::SceneObject* stick = g.scene->Find("MoveStick");
  tl::SceneObject* hint = g.scene->Find("SwipeHint");
  ASSERT_NE(stick, nullptr);
  ASSERT_NE(hint, nullptr);
  EXPECT_TRUE(stick->ActiveSelf());
  EXPECT_FALSE(hint->ActiveSelf());

  g.Gm().StartFly(11, 6);
  g.Step();
  EXPECT_FALSE(stick->ActiveSelf()) << "the stick cannot steer a flight";
  EXPECT_TRUE(hint->ActiveSelf());
  g.Step(60 * 4);
  EXPECT_FALSE(stick->ActiveSelf());
  EXPECT_FALSE(hint->ActiveSelf()) << "the hint goes after a few seconds";

  g.Step(60 * 4);  // the clock runs out and the landing completes
  EXPECT_TRUE(stick->ActiveSelf());
  EXPECT_FALSE(hint->ActiveSelf());
}

}  // namespace

namespace {

// The patches of forest under the player, shown and covering the ground ahead.
int ForestAheadShown(testsupport::RealGame& g, float ahead) {
  const float pz = g.built.player->Position().z;
  int n = 0;
  for (int i = 0; i < 8; ++i) {
    tl::SceneObject* p = g.scene->Find("FlightForest" + std::to_string(i));
    if (!p || !p->ActiveSelf()) continue;
    const float z = p->Position().z;
    if (z <= pz + ahead && pz + ahead < z + 40) ++n;
  }
  return n;
}

TEST(FlightScenery, ForestLiesUnderTheWholeFlightAndGoesAtTheLanding) {
  testsupport::RealGame g;
  g.Start();
  g.Step(60);
  EXPECT_EQ(ForestAheadShown(g, 10), 0) << "on the ground the rows are the forest";
  g.Gm().StartFly(11, 8);
  for (int f = 0; f < 60 * 8; f += 30) {
    g.Step(30);
    SCOPED_TRACE(f);
    for (float ahead : {0.0f, 30.0f, 120.0f})
      EXPECT_EQ(ForestAheadShown(g, ahead), 1) << ahead << " ahead";
  }
  g.Step(60 * 3);
  for (float ahead : {0.0f, 30.0f}) EXPECT_EQ(ForestAheadShown(g, ahead), 0);
}

}  // namespace
