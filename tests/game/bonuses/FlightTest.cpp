// The flight: the coin trail in three lanes and the landing sequence.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "game/bonuses/BonusGame.h"
#include "game/characters/ManScript.h"
#include "platform/character/MotionFeeder.h"
#include "platform/character/TwinStickMotor.h"

namespace {

using bonustest::BonusGame;

// A world for laying the coin trail without the rest of the flight. The action script is disabled
// so the player stays at the z a test gives it, while its FlyYPos still sets the height of the
// coins. StartFly lays the coins into the container, some at once and the rest over later frames,
// and Coins reads them back.
struct TrailWorld : looptest::MiniWorld {
  TrailWorld() {
    action->SetEnabled(false);  // the trail is laid from where the flight starts
    action->FlyYPos = 6;
    gm->CoinPrefab = scene.CreateTemplate("Coin");
    container = scene.CreateObject("CoinsContainer");
    gm->CoinsContainer = container;
    Begin();
  }
  std::vector<glm::vec3> Coins() const {
    std::vector<glm::vec3> out;
    for (int i = 0; i < static_cast<int>(container->ChildCount()); ++i)
      out.push_back(container->Child(i)->Position());
    // Sorting by z makes the index the coin's place along the trail, which the spacing and lane
    // checks rely on.
    std::sort(out.begin(), out.end(),
              [](const glm::vec3& a, const glm::vec3& b) { return a.z < b.z; });
    return out;
  }
  tl::SceneObject* container = nullptr;
};

// Coins lie 8 apart, and laying pauses for a frame after one whose z is a multiple of ten. From 2
// the second coin is at 10, so two are laid at once; from 0.5 or an odd z no coin ever hits such a
// multiple. After a pause the next one is five coins on, since 5 * 8 = 40.
TEST(Flight, TheTrailHolds375CoinsInRunsOf15AndWaitsOnlyAtMultiplesOfTen) {
  const struct {
    float startZ;
    size_t laidAtOnce;
  } cases[] = {{0.5f, 375}, {1, 375}, {0, 1}, {2, 2}, {-37, 375}, {-30, 1}};
  std::set<float> lanes;
  for (const auto& c : cases) {
    TrailWorld w;
    SCOPED_TRACE(testing::Message() << "start z " << c.startZ);
    w.PlacePlayer(c.startZ);
    w.gm->StartFly(11, 30);
    EXPECT_EQ(w.container->ChildCount(), c.laidAtOnce);
    if (c.laidAtOnce < 375) {
      w.Step();
      EXPECT_EQ(w.container->ChildCount(), c.laidAtOnce + 5);  // a wait every fifth coin
    }
    // At five coins a frame, the 374 left after a first single coin need 75 frames, so 80 are
    // enough.
    w.Step(80);
    const std::vector<glm::vec3> coins = w.Coins();
    ASSERT_EQ(coins.size(), 375u);
    for (size_t i = 0; i < coins.size(); ++i) {
      EXPECT_FLOAT_EQ(coins[i].z, c.startZ + 8.0f * static_cast<float>(i));
      EXPECT_FLOAT_EQ(coins[i].y, 6.0f);
      const float x = coins[i].x;
      EXPECT_TRUE(x == -3.5f || x == 0.0f || x == 3.5f) << x;
      // The expression gives the first coin of the run: for coin 37 it is 30.
      EXPECT_EQ(x, coins[i - i % 15].x) << "coin " << i;  // one lane per run of 15
      lanes.insert(x);
    }
    // The last coin is 374 * 8 = 2992 beyond the start.
    EXPECT_LT(coins.back().z, c.startZ + 3000);
  }
  EXPECT_EQ(lanes.size(), 3u);
}

// Steps until `done` holds (bounded); the number of frames it took.
template <class F>
int StepUntil(BonusGame& g, F done, int maxFrames = 600) {
  // The condition is tested before the first step, so 0 means it already held. One that never
  // holds returns maxFrames, far from the counts the callers expect.
  int frames = 0;
  while (!done() && frames < maxFrames) {
    g.Step();
    ++frames;
  }
  return frames;
}

TEST(Flight, TakeOffAndLandingShowAndPlaceTheirObjectsInTurn) {
  for (bool following : {true, false}) {
    BonusGame g;
    SCOPED_TRACE(following ? "companion following" : "companion not met");
    game::GameManager& gm = g.Gm();
    tl::SceneObject& her = *gm._DorthyCharecter;
    if (!following) {
      g.Store().SetInt("IsDorthyFollowing", 0);
      // With the flag cleared and her script off, nothing of her own moves her, so the position
      // saved below can be compared exactly after the landing.
      her.Get<game::ManScript>()->SetEnabled(false);
    }
    g.Step();
    const glm::vec3 herBefore = her.Position();
    // Read before StartFly, because the cave is placed at the z where the flight begins.
    const float startZ = gm._Player->Position().z;

    gm.StartFly(11, 2);
    EXPECT_TRUE(g.Action().IsFlyMoodOn);
    EXPECT_TRUE(g.Shown(g.Rig().BroomStick));
    EXPECT_FALSE(g.Rig()._S1->Enabled());
    EXPECT_FALSE(g.Rig()._S2->Enabled());
    EXPECT_TRUE(g.Shown(gm.Flash));
    EXPECT_FALSE(g.Shown(gm.FlyCave));
    EXPECT_EQ(gm.FlyCave->Position(), glm::vec3(0, 0, startZ));

    EXPECT_NEAR(StepUntil(g, [&] { return g.Shown(gm.FlyCave); }), 30, 1);
    EXPECT_TRUE(g.ClockShown(11));
    // The flash stays on through the flight, then goes off for exactly one frame.
    EXPECT_NEAR(StepUntil(g, [&] { return !g.Shown(gm.Flash); }), 120, 2);
    EXPECT_TRUE(g.Action().IsFlyMoodOn);
    g.Step();
    EXPECT_TRUE(g.Shown(gm.Flash));
    // The landing takes two frames here: the skip flag goes up while the flight is still on, and
    // the next step ends the flight and puts its objects away.
    EXPECT_NEAR(StepUntil(g, [&] { return gm.SkipRestOfStage; }), 30, 1);
    EXPECT_TRUE(g.Action().IsFlyMoodOn);
    g.Step();
    EXPECT_FALSE(g.Action().IsFlyMoodOn);
    EXPECT_FALSE(g.Shown(gm.FlyCave));
    EXPECT_FALSE(g.Shown(g.Rig().BroomStick));
    EXPECT_TRUE(g.Rig()._S1->Enabled());
    EXPECT_TRUE(g.Rig()._S2->Enabled());
    EXPECT_FALSE(g.ClockShown(11));
    EXPECT_TRUE(g.Shown(gm.Flash));
    const glm::vec3 p = gm._Player->Position();
    if (following) {
      EXPECT_NEAR(her.Position().x, p.x, 1e-4);
      EXPECT_NEAR(her.Position().y, 0.0f, 1e-4);
      EXPECT_NEAR(her.Position().z, p.z - 3, 1e-3);
    } else {
      EXPECT_EQ(her.Position(), herBefore);
    }
    EXPECT_NEAR(StepUntil(g, [&] { return !g.Shown(gm.Flash); }), 30, 1);
  }
}

}  // namespace
