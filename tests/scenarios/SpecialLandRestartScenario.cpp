// A restart anywhere in a special land leads out of it the way an unbroken run does: walking
// on from the restart passes the land's gate into the forest, with the cave left behind.
#include <gtest/gtest.h>

#include <string>

#include "game/world/LoopTestKit.h"

namespace {

using testsupport::RealGame;

constexpr float kLandStart = 500;  // where the fourth forest stage ended before the cave
constexpr float kLane = 6.5f;      // between the outermost trees and the wall: nothing in the way

struct Outcome {
  float playerZ, caveZ;
  bool rainbow, grass, spawning;
  int typesSpawned;
};

struct LandRun {
  LandRun(bool rainbow, float playerZ) {
    g.adsStopTheGame = false;  // the walks are timed on the land alone
    g.Store().SetInt(rainbow ? "IsInRainbowLand" : "IsinGrassLand", 1);
    g.Store().SetFloat("CurrentZ", kLandStart);
    g.Store().SetInt("TreeTypeIndex", 4);
    g.Store().SetFloat("PlayerX", kLane);
    g.Store().SetFloat("PlayerZ", playerZ);
    g.Start();
    g.Step();
  }
  tl::SceneObject& Gate(bool rainbow) {
    return *(rainbow ? g.Gm().RainbowGate2 : g.Gm().GrassGate2).Get();
  }
  // Walks forward until the player is `to` or the time is up.
  Outcome WalkTo(float to, float seconds) {
    g.In().ScriptSetAxis("Vertical", 1);
    for (int f = 0; f < static_cast<int>(seconds * 60) && g.built.player->Position().z < to; ++f)
      g.Step();
    g.In().ScriptSetAxis("Vertical", 0);
    g.Step();
    game::GameManager& gm = g.Gm();
    return {g.built.player->Position().z, gm.CaveEntrance->Position().z,
            gm.IsInRainbowLand,           gm.IsinGrassLand,
            gm.IsSpawningTrees,           gm.TypesSpawned};
  }
  RealGame g;
};

TEST(SpecialLandRestart, ARestartInTheLastThirtyUnitsWalksOutIntoTheForest) {
  for (bool rainbow : {true, false}) {
    const std::string land = rainbow ? "rainbow forest" : "grass land";
    // Where the rebuilt land ends: a restart past it lays every row behind the player at once.
    float end = 0;
    {
      LandRun probe(rainbow, kLandStart + 1000);
      ASSERT_FALSE(probe.g.Gm().IsSpawningTrees) << land;
      end = probe.Gate(rainbow).Position().z;
    }
    ASSERT_GT(end, kLandStart + 100) << land;

    // The unbroken run: restarted just past the cave, it walks the whole land.
    Outcome reference{};
    {
      LandRun run(rainbow, kLandStart + 30);
      reference = run.WalkTo(end + 45, 60);
      ASSERT_FLOAT_EQ(run.Gate(rainbow).Position().z, end) << land;
    }
    ASSERT_GT(reference.playerZ, end + 45) << land;
    ASSERT_FALSE(reference.rainbow || reference.grass) << land;
    ASSERT_LT(reference.caveZ, end) << land;

    for (int d = 1; d <= 30; ++d) {
      SCOPED_TRACE(land + ", restarted " + std::to_string(d) + " units before its end");
      LandRun run(rainbow, end - static_cast<float>(d));
      const Outcome o = run.WalkTo(end + 45, 12);
      EXPECT_FLOAT_EQ(run.Gate(rainbow).Position().z, end);
      EXPECT_GT(o.playerZ, end + 45);
      EXPECT_FLOAT_EQ(o.caveZ, reference.caveZ);
      EXPECT_EQ(o.rainbow, reference.rainbow);
      EXPECT_EQ(o.grass, reference.grass);
      EXPECT_EQ(o.spawning, reference.spawning);
      EXPECT_EQ(o.typesSpawned, reference.typesSpawned);
    }
  }
}

}  // namespace
