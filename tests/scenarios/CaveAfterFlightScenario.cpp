// A flight that carries the player past the waiting cave must not end the game: walking on
// from the landing still meets a cave, and through it a special land with trees to chop.
#include <gtest/gtest.h>

#include <string>

#include "game/world/LoopTestKit.h"

namespace {

using testsupport::RealGame;

constexpr float kFront = 500;   // where the third forest stage ended
constexpr float kLane = 6.5f;   // between the outermost trees and the wall: nothing in the way
constexpr float kDoorX = 3.5f;  // in front of the grass land's entrance
constexpr int kFlightSeconds = 30;

struct FourthStage {
  FourthStage() {
    g.Store().SetInt("TreeTypeIndex", 4);
    g.Store().SetFloat("CurrentZ", kFront);
    g.Store().SetFloat("PlayerX", kLane);
    g.Store().SetFloat("PlayerZ", kFront - 10);
    g.Start();
    g.Step();                 // a stage starts; the restore counts it as the first
    g.Gm().TypesSpawned = 4;  // make it the fourth: the cave waits once it ends
  }
  tl::SceneObject& Player() { return *g.built.player; }
  float CaveZ() { return g.Gm().CaveEntrance->Position().z; }
  // Walks forward until the player reaches `to`, the stage has ended, or the time is up.
  void WalkTo(float to, float seconds, bool untilStageEnds) {
    g.In().ScriptSetAxis("Vertical", 1);
    for (int f = 0; f < static_cast<int>(seconds * 60); ++f) {
      if (Player().Position().z >= to) break;
      if (untilStageEnds && !g.Gm().IsSpawningTrees) break;
      g.Step();
    }
    g.In().ScriptSetAxis("Vertical", 0);
    g.Step();
  }
  void Fly() {
    g.Gm().StartFly(11, kFlightSeconds);
    g.Step((kFlightSeconds + 2) * 60);
    game::PlayerAnimaterScript* anim = game::PlayerAnimaterScript::Instance;
    ASSERT_TRUE(anim && anim->_ActionScript);
    ASSERT_FALSE(anim->_ActionScript->IsFlyMoodOn);
    g.Step(30);
  }
  RealGame g;
};

TEST(CaveAfterFlight, WalkingOnFromTheLandingMeetsACaveIntoASpecialLand) {
  const struct {
    const char* when;
    bool caveWaiting;  // the fourth stage has been laid in full before the take-off
  } cases[] = {{"taking off during the fourth stage", false},
               {"taking off while the cave waits", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.when);
    FourthStage run;
    game::GameManager& gm = run.g.Gm();
    ASSERT_TRUE(gm.IsSpawningTrees);
    ASSERT_EQ(gm.TypesSpawned, 4);
    if (c.caveWaiting) {
      run.WalkTo(1e9f, 120, true);
      ASSERT_FALSE(gm.IsSpawningTrees);
      ASSERT_LT(run.Player().Position().z, run.CaveZ());
    }
    run.Fly();

    // Whatever the flight did, the cave stands ahead of the player now.
    const float landed = run.Player().Position().z;
    EXPECT_GT(run.CaveZ(), landed);
    EXPECT_FALSE(gm.IsLandChosen);

    // Step in front of an entrance and walk on: the cave is met and its land is laid out.
    const glm::vec3 p = run.Player().Position();
    run.Player().SetPosition({kDoorX, p.y, p.z});
    run.g.Step();
    run.WalkTo(landed + 60, 20, false);
    EXPECT_TRUE(gm.IsinGrassLand);
    EXPECT_EQ(gm.TypesSpawned, 0);  // the land's stage has started
    run.g.Step(60);
    EXPECT_FALSE(run.g.Trees().empty());
  }
}

}  // namespace
