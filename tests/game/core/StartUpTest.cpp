// The game manager's start-up: the first-run wipe, the cut scene or the direct restore, and
// what the restore sequence makes of a stored game.
#include <cmath>
#include <map>

#include <gtest/gtest.h>

#include "game/characters/ManScript.h"
#include "game/chopping/Axe.h"
#include "game/core/SceneFixture.h"
#include "game/ui/SoundManager.h"

namespace {

using coretest::SceneFixture;
using game::GameManager;

// Live is tested first, so an object that has been destroyed counts as not shown and is not
// dereferenced.
bool Shown(const tl::ObjectRef& o) { return o.Live() && o->ActiveSelf(); }

// Compares axis by axis with non-fatal checks, so one failure reports each wrong coordinate along
// with the object's name.
void ExpectAt(const tl::SceneObject& o, glm::vec3 p) {
  EXPECT_FLOAT_EQ(o.Position().x, p.x) << o.Name();
  EXPECT_FLOAT_EQ(o.Position().y, p.y) << o.Name();
  EXPECT_FLOAT_EQ(o.Position().z, p.z) << o.Name();
}

// The seeded coins and position must vanish because the marker is missing, and the marker is
// written so that the next start keeps its store. The restore stays pending for as long as the cut
// scene plays.
TEST(StartUp, FirstRunWipesTheStoreAndPlaysTheCutScene) {
  SceneFixture f(/*played=*/false);
  f.Store().SetInt("TotalCoins", 500);  // left by an install that lost its marker
  f.Store().SetFloat("PlayerZ", 80);
  f.Start();
  GameManager& gm = f.gm();

  EXPECT_TRUE(SceneFixture::Logged("clearedPref//mirt"));
  EXPECT_EQ(f.Store().GetInt("PlayingFirstTime", 0), 1);
  EXPECT_FALSE(f.Store().HasKey("TotalCoins"));
  // Already set in the first frame, when the cut scene begins, and not when it ends.
  EXPECT_EQ(f.Store().GetInt("CutSceneDone", 0), 1);
  ASSERT_TRUE(gm.CutSceneObject.Live());
  EXPECT_TRUE(gm.CutSceneObject->ActiveSelf());
  ExpectAt(*gm.CutSceneObject, {0, 0, -200});
  // The player starts 5 units before the cut scene's own position of -200.
  ExpectAt(f.player(), {0, 0, -205});
  EXPECT_FALSE(Shown(gm.LoadingScreen));
  EXPECT_FALSE(Shown(gm.CoinRewardBtn));
  EXPECT_FALSE(Shown(gm.SpinRewardBtn));
  EXPECT_FALSE(Shown(gm.ElectricSawRewardBtn));
  EXPECT_FALSE(gm.RestoreDone());
  EXPECT_FALSE(SceneFixture::Logged("NoCutSCene"));

  // While the cut scene shows, only the steps up to the clamp run: no stage, nothing saved.
  f.PlaceAt(f.player(), -300);
  f.Step(30);
  EXPECT_FALSE(gm.IsSpawningTrees);
  EXPECT_EQ(gm.TypesSpawned, 0);
  // PlayerZ was seeded with 80, so its absence shows both that the wipe removed it and that no
  // later frame saved the position.
  EXPECT_FALSE(f.Store().HasKey("PlayerZ"));
  EXPECT_FLOAT_EQ(f.player().Position().z, gm.ReverseLimit);
  // The limit may not lie ahead of the starting point at -205, or the clamp would push the player
  // forward into the scene.
  EXPECT_LE(gm.ReverseLimit, -205.0f);
}

// The fixture writes the marker alone, so this separates the two decisions: the marker governs the
// wipe, and the missing companion flag governs the cut scene.
TEST(StartUp, StoreWithOnlyTheMarkerIsNotWipedAgain) {
  SceneFixture f(/*played=*/true);
  f.Start();
  EXPECT_FALSE(SceneFixture::Logged("clearedPref//mirt"));
  EXPECT_TRUE(f.gm().CutSceneObject->ActiveSelf());  // companion not met: the cut scene plays
}

TEST(StartUp, CutSceneHandsOverOnceThePlayerWalksThrough) {
  SceneFixture f(false);
  f.Start();
  GameManager& gm = f.gm();
  // 20 units past the cut scene's position at -200.
  f.PlaceAt(f.player(), -180);  // past the cut scene's trigger distance
  f.Step(5 * 60);               // its countdown, then StartLater and its removal

  EXPECT_TRUE(gm.RestoreDone());
  // Logged compares whole lines, so this is not satisfied by the longer line checked next.
  EXPECT_TRUE(SceneFixture::Logged("CutSCene"));
  EXPECT_FALSE(SceneFixture::Logged("NoCutSCene"));
  EXPECT_FALSE(gm.CutSceneObject.Live());
  EXPECT_TRUE(Shown(gm.CoinRewardBtn));
  EXPECT_FALSE(Shown(gm.SpinRewardBtn));
  EXPECT_TRUE(Shown(gm.ElectricSawRewardBtn));
  EXPECT_TRUE(gm.IsSpawningTrees);  // the per-frame step took over

  // The restore runs once per start, however often the hand-over is called.
  f.Store().SetFloat("PlayerZ", 77);
  // A second restore would read the 77 just stored and move the player there. No step follows, so
  // nothing else could hide that.
  gm.StartLater();
  EXPECT_NE(f.player().Position().z, 77.0f);
}

// The companion flag alone decides this path: the cut scene object is removed and the restore runs
// within the first frame, so its results can be checked right after Start.
TEST(StartUp, MetCompanionSkipsTheCutSceneAndFollows) {
  SceneFixture f;
  f.Store().SetInt("IsDorthyFollowing", 1);
  f.Store().SetFloat("PlayerX", 1.5f);
  f.Store().SetFloat("PlayerZ", 40);
  f.Start();
  GameManager& gm = f.gm();

  EXPECT_FALSE(gm.CutSceneObject.Live());
  EXPECT_TRUE(SceneFixture::Logged("NoCutSCene"));
  EXPECT_TRUE(gm.RestoreDone());
  ExpectAt(f.player(), {1.5f, 0, 40});
  tl::SceneObject& her = *gm._DorthyCharecter;
  EXPECT_TRUE(her.Get<game::ManScript>()->Enabled());
  // She no longer hangs under another object, so her position is her own and not carried along by
  // a parent.
  EXPECT_EQ(her.Parent(), nullptr);
  EXPECT_NEAR(her.Position().x, 1.5f, 1e-4);
  // She is placed 3 units behind the restored player: 40 - 3 = 37, with the same x.
  EXPECT_NEAR(her.Position().z, 37.0f, 1e-4);
  EXPECT_TRUE(Shown(gm.CoinRewardBtn));
  EXPECT_FALSE(Shown(gm.SpinRewardBtn));
  EXPECT_TRUE(Shown(gm.ElectricSawRewardBtn));
}

// Combines a fresh store with a scene that has no cut scene: the wipe still happens, but there is
// nothing to wait for, so the restore and the first stage follow in the same frame.
TEST(StartUp, SceneWithoutCutSceneRestoresAtOnce) {
  SceneFixture f(/*played=*/false);
  f.Start(/*withCutScene=*/false);
  EXPECT_TRUE(SceneFixture::Logged("clearedPref//mirt"));
  EXPECT_TRUE(SceneFixture::Logged("NoCutSCene"));
  EXPECT_TRUE(f.gm().RestoreDone());
  // The key is written when a cut scene starts, and none did.
  EXPECT_FALSE(f.Store().HasKey("CutSceneDone"));
  ExpectAt(f.player(), {0, 0, -5});  // a new game's start
  // The companion has not been met in a new game, so her script stays off.
  EXPECT_FALSE(f.gm()._DorthyCharecter->Get<game::ManScript>()->Enabled());
  EXPECT_TRUE(f.gm().IsSpawningTrees);
}

// The cut-scene path leaves the restore to StartLater, so a test can call it and look at the
// result before any per-frame step has moved on.
struct Stored {
  std::map<std::string, int> ints;
  std::map<std::string, float> floats;
};
// Seeds the store before Build and relies on the companion flag being absent: the cut scene then
// holds the restore back until StartLater is called here. A test that stored that flag would fail
// the asserts below, as the restore would already have run.
void RestoreViaStartLater(SceneFixture& f, const Stored& s) {
  for (const auto& [k, v] : s.ints) f.Store().SetInt(k, v);
  for (const auto& [k, v] : s.floats) f.Store().SetFloat(k, v);
  f.Build();
  f.gm().CaveEntrance->SetPosition({3, 2.5f, -1000});  // the gates take the cave's height
  // Runs the start-up decision, which has to choose the cut scene before StartLater has anything
  // to hand over.
  f.Step();
  ASSERT_TRUE(f.gm().CutSceneObject->ActiveSelf());
  ASSERT_FALSE(f.gm().RestoreDone());
  f.gm().StartLater();
}

// A stored stage count below 3 is kept, while 3 and 9 restart at 0. A land flag of exactly 1
// overrides the count with 10, marks the land as chosen and puts that land's gate 5000 units ahead
// of the stored player position.
TEST(StartUp, LandAndStageCountRestore) {
  constexpr float kParked = -1500;  // where the scene leaves both gates
  // Example: PlayerZ 120 in the rainbow land puts its gate at 5120. With PlayerZ absent the
  // default of -5 applies, which gives 4995. A flag of 2 counts as not set, so the stored count of
  // 1 survives and both gates stay parked.
  struct Case {
    const char* name;
    Stored stored;
    int typesSpawned;
    bool chosen, rainbow, grass;
    float rainbowGateZ, grassGateZ;
  } cases[] = {
      {"fresh", {}, 0, false, false, false, kParked, kParked},
      {"two stages", {{{"TypesSpawned", 2}}, {}}, 2, false, false, false, kParked, kParked},
      {"three restarts", {{{"TypesSpawned", 3}}, {}}, 0, false, false, false, kParked, kParked},
      {"beyond", {{{"TypesSpawned", 9}}, {}}, 0, false, false, false, kParked, kParked},
      {"rainbow",
       {{{"IsInRainbowLand", 1}, {"TypesSpawned", 2}}, {{"PlayerZ", 120}}},
       10,
       true,
       true,
       false,
       5120,
       kParked},
      {"grass", {{{"IsinGrassLand", 1}}, {{"PlayerZ", 40}}}, 10, true, false, true, kParked, 5040},
      {"both",
       {{{"IsInRainbowLand", 1}, {"IsinGrassLand", 1}}, {{"PlayerZ", 10}}},
       10,
       true,
       true,
       true,
       5010,
       5010},
      {"rainbow, z absent", {{{"IsInRainbowLand", 1}}, {}}, 10, true, true, false, 4995, kParked},
      {"flag not 1",
       {{{"IsInRainbowLand", 2}, {"TypesSpawned", 1}}, {}},
       1,
       false,
       false,
       false,
       kParked,
       kParked},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneFixture f;
    ASSERT_NO_FATAL_FAILURE(RestoreViaStartLater(f, c.stored));
    GameManager& gm = f.gm();
    EXPECT_EQ(gm.TypesSpawned, c.typesSpawned);
    EXPECT_EQ(gm.IsLandChosen, c.chosen);
    EXPECT_EQ(gm.IsInRainbowLand, c.rainbow);
    EXPECT_EQ(gm.IsinGrassLand, c.grass);
    EXPECT_FLOAT_EQ(gm.RainbowGate2->Position().z, c.rainbowGateZ);
    EXPECT_FLOAT_EQ(gm.GrassGate2->Position().z, c.grassGateZ);
    for (const tl::ObjectRef& gate : {gm.RainbowGate2, gm.GrassGate2}) {
      // Exact comparison works here because a gate that was not moved still holds the very same
      // constant.
      if (gate->Position().z == kParked) continue;
      EXPECT_FLOAT_EQ(gate->Position().x, 0);
      // The height comes from the cave, set to 2.5 by the helper, while x is 0 and not the cave's
      // 3.
      EXPECT_FLOAT_EQ(gate->Position().y, 2.5f);
    }
    EXPECT_FLOAT_EQ(gm.BonusesTimeDelay, 0);
  }
}

// Damage is 100 times the level, the price doubles with each level from 1000, and the scale grows
// by 0.05 per level up to 2. Axe level 4 gives 400 damage, a price of 1000 * 2 * 2 * 2 = 8000 and
// a scale of 1.2.
TEST(StartUp, ToolLevelsGiveDamagePriceAndScale) {
  // 1000 << 21 is 2097152000, just under the 32-bit maximum of 2147483647, so one more doubling
  // would overflow.
  constexpr int kTopPrice = 1000 << 21;  // level 22, the last price a 32-bit balance holds
  // Level 22 shows the cap on the scale: damage still rises to 2200, but the factor stays at 2.0
  // where the formula would give 2.1.
  struct Case {
    const char* name;
    Stored stored;
    float axeDamage, scytheDamage;
    int axePrice, scythePrice;
    float axeScale, scytheScale;
  } cases[] = {
      {"fresh", {}, 100, 100, 1000, 1000, 1.05f, 1.05f},
      {"axe 4", {{{"AxeDamageLevel", 4}}, {}}, 400, 100, 8000, 1000, 1.2f, 1.05f},
      {"axe 10, scythe 3",
       {{{"AxeDamageLevel", 10}, {"ScytheDamageLevel", 3}}, {}},
       1000,
       300,
       512000,
       4000,
       1.5f,
       1.15f},
      {"axe 20", {{{"AxeDamageLevel", 20}}, {}}, 2000, 100, 1000 << 19, 1000, 2.0f, 1.05f},
      {"axe 22", {{{"AxeDamageLevel", 22}}, {}}, 2200, 100, kTopPrice, 1000, 2.0f, 1.05f},
      // Levels no play reaches (above the last price, below 1) restore as level 1.
      {"huge",
       {{{"AxeDamageLevel", 2000000000}, {"ScytheDamageLevel", 2000000000}}, {}},
       100,
       100,
       1000,
       1000,
       1.05f,
       1.05f},
      {"level 0", {{{"AxeDamageLevel", 0}}, {}}, 100, 100, 1000, 1000, 1.05f, 1.05f},
      {"negative", {{{"ScytheDamageLevel", -3}}, {}}, 100, 100, 1000, 1000, 1.05f, 1.05f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneFixture f;
    for (const auto& [k, v] : c.stored.ints) f.Store().SetInt(k, v);
    f.Build();
    // The original scales have to be read after Build creates the tools and before StartLater
    // enlarges them. This is why the test does not use RestoreViaStartLater, which leaves no gap
    // between the two.
    const glm::vec3 axe0 = f.gm().AxeTrans->LocalScale();
    const glm::vec3 scythe0 = f.gm().ScytheTrans->LocalScale();
    f.Step();
    f.gm().StartLater();
    GameManager& gm = f.gm();
    EXPECT_FLOAT_EQ(gm._AxeScript->AxeDamage, c.axeDamage);
    EXPECT_FLOAT_EQ(gm._AxeScript->ScytheDamage, c.scytheDamage);
    EXPECT_EQ(gm.UpgradeAxeRequiredCoins, c.axePrice);
    EXPECT_EQ(gm.UpgradeScytheRequiredCoins, c.scythePrice);
    for (int i = 0; i < 3; ++i) {
      // Each axis is compared with its own starting value, so a tool that is not scaled evenly in
      // the scene keeps its proportions.
      EXPECT_NEAR(gm.AxeTrans->LocalScale()[i], axe0[i] * c.axeScale, 1e-5);
      EXPECT_NEAR(gm.ScytheTrans->LocalScale()[i], scythe0[i] * c.scytheScale, 1e-5);
    }
    for (const auto& [k, v] : c.stored.ints) {
      // Levels outside 1 to 22 are also corrected in the store, so the next start does not meet
      // them again.
      const bool playable = v >= 1 && v <= 22;
      EXPECT_EQ(f.Store().GetInt(k, 1), playable ? v : 1)
          << k;  // as stored, or the default put back
    }
    // Outside the grass land the label shows the axe's price, whatever the scythe costs.
    EXPECT_EQ(gm.UpgradeAxeRequiredCoinsText->Text(), GameManager::FormatCash(c.axePrice));
  }
}

// The balance must reach the price, and the land picks which tool's price counts. In the grass
// case an axe at level 5 would cost 16000, so 4000 coins enable the button only if the scythe's
// 4000 is used.
TEST(StartUp, UpgradeBindingFollowsTheBalanceAgainstTheLandsPrice) {
  struct Case {
    const char* name;
    Stored stored;
    int price;
    bool enabled;
  } cases[] = {
      {"no coins", {}, 1000, false},
      {"999 of 1000", {{{"TotalCoins", 999}}, {}}, 1000, false},
      {"exactly the price", {{{"TotalCoins", 1000}}, {}}, 1000, true},
      {"axe 4, short by one", {{{"TotalCoins", 7999}, {"AxeDamageLevel", 4}}, {}}, 8000, false},
      {"axe 4, covered", {{{"TotalCoins", 8000}, {"AxeDamageLevel", 4}}, {}}, 8000, true},
      {"grass land: scythe price",
       {{{"TotalCoins", 4000},
         {"IsinGrassLand", 1},
         {"ScytheDamageLevel", 3},
         {"AxeDamageLevel", 5}},
        {}},
       4000,
       true},
      {"grass land, short",
       {{{"TotalCoins", 3999}, {"IsinGrassLand", 1}, {"ScytheDamageLevel", 3}}, {}},
       4000,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneFixture f;
    ASSERT_NO_FATAL_FAILURE(RestoreViaStartLater(f, c.stored));
    const std::string button = f.gm().AxeUpgradeBtn->buttonName;
    EXPECT_EQ(button, "Upgrade");
    // No step follows the restore, so the binding and the texts are the restore's own work and not
    // that of a later frame.
    EXPECT_EQ(f.input().IsButtonBindingEnabled(button), c.enabled);
    EXPECT_EQ(f.gm().UpgradeAxeRequiredCoinsText->Text(), GameManager::FormatCash(c.price));
    EXPECT_EQ(f.gm().CoinsText->Text(), GameManager::FormatCash(f.Store().GetInt("TotalCoins", 0)));
  }
}

// The stored flag swaps the coin reward for the spin reward and selects the rainbow music, while
// the electric saw reward is offered either way.
TEST(StartUp, MagicForestEnteredChangesMusicAndRewardButtons) {
  for (int entered : {0, 1}) {
    SCOPED_TRACE(entered);
    SceneFixture f;
    ASSERT_NO_FATAL_FAILURE(RestoreViaStartLater(f, {{{"IsMagicForestEntered", entered}}, {}}));
    game::SoundManager& sound = *game::SoundManager::Instance;
    EXPECT_EQ(Shown(f.gm().SpinRewardBtn), entered == 1);
    EXPECT_EQ(Shown(f.gm().CoinRewardBtn), entered == 0);
    EXPECT_TRUE(Shown(f.gm().ElectricSawRewardBtn));
    // Comparing the equality with the flag covers both runs: the rainbow clip must be set for 1
    // and must not be set for 0.
    EXPECT_EQ(sound.MusicSource->Clip() == sound.BGMRainbow, entered == 1);
  }
}

}  // namespace
