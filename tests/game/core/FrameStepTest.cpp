// The game manager's per-frame step: reverse limit, stages, interstitial mark, saving, the
// upgrade button and the named buttons, with the strict comparisons they use.
#include <cmath>

#include <gtest/gtest.h>

#include "game/characters/CameraController.h"
#include "game/chopping/CharacterAction.h"
#include "game/chopping/PlayerAnimaterScript.h"
#include "game/chopping/Tree.h"
#include "game/core/SceneFixture.h"
#include "platform/ads/SimulatedAdService.h"
#include "platform/core/Camera.h"

namespace {

using coretest::SceneFixture;
using game::GameManager;

// A restored game with the companion met (no cut scene) whose spawn front lies far ahead: the
// first stage waits there for the player, so no tree stands in the way and no new stage or
// cave placement interferes until a test ends the stage.
constexpr float kFront = 1000;
// Seeds the store before Start because the restore in the first frame reads these keys, so the
// helper returns one step into a walking game. A failed ASSERT returns from this helper alone,
// which is why callers wrap it in ASSERT_NO_FATAL_FAILURE.
void StartWalking(SceneFixture& f, float playerZ = -5) {
  f.Store().SetInt("IsDorthyFollowing", 1);
  f.Store().SetFloat("CurrentZ", kFront);
  f.Store().SetFloat("PlayerZ", playerZ);
  f.Start();
  ASSERT_TRUE(f.gm().RestoreDone());
  ASSERT_TRUE(f.gm().IsSpawningTrees);
}

// Goes through the scene's singleton without a check, so it may be called only once the fixture
// has built the scene.
game::CharacterAction& Action() { return *game::PlayerAnimaterScript::Instance->_ActionScript; }
float MinZ() { return game::CameraController::Instance->minZ; }

// The limit trails the player's furthest point by 25 units, and the camera's minZ trails the limit
// by another 5. The placements build on each other, so their order matters: the limit each one
// leaves behind is the input of the next.
TEST(FrameStep, ReverseLimitFollowsThePlayerAndClamps) {
  SceneFixture f;
  ASSERT_NO_FATAL_FAILURE(StartWalking(f));
  GameManager& gm = f.gm();

  // 30 - 25 gives a limit of 5, and 5 - 5 gives a camera minimum of 0.
  f.PlaceAt(f.player(), 30);
  f.Step();
  EXPECT_FLOAT_EQ(gm.ReverseLimit, 5);
  EXPECT_FLOAT_EQ(MinZ(), 0);
  EXPECT_FLOAT_EQ(gm.floor->Position().z, 30);  // the ground follows

  // 2 lies behind the limit of 5, so the step pushes z back to 5. The sideways offset must
  // survive: the clamp touches z alone.
  f.PlaceAt(f.player(), 2, 1.5f);
  f.Step();
  EXPECT_FLOAT_EQ(f.player().Position().z, 5);
  EXPECT_FLOAT_EQ(f.player().Position().x, 1.5f);
  EXPECT_FLOAT_EQ(gm.ReverseLimit, 5);  // it never falls back

  f.PlaceAt(f.player(), 30);  // exactly the limit + 25: not beyond it
  f.Step();
  EXPECT_FLOAT_EQ(gm.ReverseLimit, 5);
  // Half a unit further is enough: 30.5 - 25 = 5.5 for the limit and 0.5 for the camera.
  f.PlaceAt(f.player(), 30.5f);
  f.Step();
  EXPECT_FLOAT_EQ(gm.ReverseLimit, 5.5f);
  EXPECT_FLOAT_EQ(MinZ(), 0.5f);

  // The position is saved every frame.
  EXPECT_FLOAT_EQ(f.Store().GetFloat("PlayerZ", 0), 30.5f);
  // The default of 9 tells a stored 0 apart from a key that was not written.
  EXPECT_FLOAT_EQ(f.Store().GetFloat("PlayerX", 9), 0);
}

// No further Step is needed, as StartWalking already ran the first frame: 300 - 25 = 275, then 275
// - 5 = 270. The player itself must stay where it was restored.
TEST(FrameStep, RestoredFarAheadRaisesTheLimitOnTheFirstFrame) {
  SceneFixture f;
  ASSERT_NO_FATAL_FAILURE(StartWalking(f, 300));
  EXPECT_FLOAT_EQ(f.gm().ReverseLimit, 275);
  EXPECT_FLOAT_EQ(MinZ(), 270);
  EXPECT_FLOAT_EQ(f.player().Position().z, 300);
}

// Sets up everything that would react on foot (an ended stage, an armed mark already passed, a
// player far beyond the limit) and checks that flying leaves all of it alone, while the clamp
// still holds.
TEST(FrameStep, FlyModeKeepsOnlyTheClamp) {
  SceneFixture f;
  ASSERT_NO_FATAL_FAILURE(StartWalking(f, 40));
  GameManager& gm = f.gm();
  ASSERT_NO_FATAL_FAILURE(f.FinishStage());
  // Read after FinishStage, whose steps can still move the limit and save the position.
  const float limit = gm.ReverseLimit;
  const float savedZ = f.Store().GetFloat("PlayerZ", 0);
  const int types = gm.TypesSpawned;
  Action().IsFlyMoodOn = true;
  Action().flySpeed = 0;  // hold the player where the test puts it
  gm.CanShowInterstitial = true;
  // One unit behind the player, so a walking step would consume the mark. CanShowInterstitial
  // staying true shows that it was not looked at.
  gm.SetInterstitialMark(f.player().Position().z - 1);

  // On foot this would raise the limit by 75, since it follows at a distance of 25.
  f.PlaceAt(f.player(), limit + 100);
  f.Step(3);
  EXPECT_FLOAT_EQ(gm.ReverseLimit, limit);
  EXPECT_FLOAT_EQ(f.Store().GetFloat("PlayerZ", 0), savedZ);
  EXPECT_FALSE(gm.IsSpawningTrees);
  EXPECT_EQ(gm.TypesSpawned, types);
  EXPECT_TRUE(gm.CanShowInterstitial);

  // Ten units behind the limit, the player is put back onto it even in flight.
  f.PlaceAt(f.player(), limit - 10);
  f.Step();
  EXPECT_FLOAT_EQ(f.player().Position().z, limit);
}

TEST(FrameStep, FourthStageThenTheCaveWaits) {
  SceneFixture f;
  ASSERT_NO_FATAL_FAILURE(StartWalking(f));
  GameManager& gm = f.gm();
  ASSERT_NO_FATAL_FAILURE(f.FinishStage());

  // Must be set between the end of one stage and the next step, because that step reads the count
  // and starts the next stage. The old count of 3 is stored first and the live one then rises to
  // 4.
  gm.TypesSpawned = 3;
  f.Step();
  EXPECT_EQ(f.Store().GetInt("TypesSpawned", -1), 3);  // the count before this stage
  EXPECT_EQ(gm.TypesSpawned, 4);
  EXPECT_TRUE(gm.IsSpawningTrees);

  ASSERT_NO_FATAL_FAILURE(f.FinishStage());
  // Switched on by hand so that the check below sees the step hide it. With a count of 4 no stage
  // starts. The cave is placed 5 units past the spawn front instead, and the stored count stays 3.
  gm.LoadingScreen->SetActive(true);
  f.Step(2);
  EXPECT_FALSE(gm.IsSpawningTrees);
  EXPECT_EQ(gm.TypesSpawned, 4);
  EXPECT_EQ(f.Store().GetInt("TypesSpawned", -1), 3);
  EXPECT_FALSE(gm.LoadingScreen->ActiveSelf());
  EXPECT_FLOAT_EQ(gm.CaveEntrance->Position().z, gm.CurrentZ + 5);
}

// A chosen land overrides the wait at a count of 4: the count goes back to 0 and a stage starts.
// With neither land flag set, the choice is still consumed, but the count stays 4 and nothing
// spawns.
TEST(FrameStep, ChosenLandStartsItsStage) {
  struct Case {
    const char* name;
    bool rainbow, grass;
    const char* chosenLine;
    bool rainLine, starts;
    int typesAfter;
  } cases[] = {
      {"rainbow", true, false, "Chosen True", true, true, 0},
      {"grass", false, true, "Chosen False", false, true, 0},
      {"neither", false, false, "Chosen False", false, false, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneFixture f;
    ASSERT_NO_FATAL_FAILURE(StartWalking(f));
    GameManager& gm = f.gm();
    ASSERT_NO_FATAL_FAILURE(f.FinishStage());
    gm.TypesSpawned = 4;
    gm.IsLandChosen = true;
    gm.IsInRainbowLand = c.rainbow;
    gm.IsinGrassLand = c.grass;
    // Drops the lines logged during start-up and the first stage, so a match can come only from
    // the step under test.
    tl::Log::Clear();
    f.Step();
    // The line reports the rainbow flag alone, so grass and neither both log False. They are told
    // apart by whether a stage starts.
    EXPECT_TRUE(SceneFixture::Logged(c.chosenLine));
    EXPECT_EQ(SceneFixture::Logged("Rain"), c.rainLine);
    EXPECT_FALSE(gm.IsLandChosen);
    EXPECT_EQ(gm.TypesSpawned, c.typesAfter);
    EXPECT_EQ(gm.IsSpawningTrees, c.starts);
  }
}

// Indexes 4 and 5 are the two sides of the boundary: up to 4 the index names an entry of
// TreeTypes, from 5 on the random routine runs.
TEST(FrameStep, TreeTypeIndexPicksTheForestRoutine) {
  struct Case {
    int index;
    bool random;
  } cases[] = {{0, false}, {4, false}, {5, true}, {7, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    SceneFixture f;
    ASSERT_NO_FATAL_FAILURE(StartWalking(f));
    GameManager& gm = f.gm();
    ASSERT_NO_FATAL_FAILURE(f.FinishStage());
    // Set while no stage runs, because the next step picks the routine from it.
    gm.TreeTypeIndex = c.index;
    tl::Log::Clear();
    f.Step();
    ASSERT_TRUE(gm.IsSpawningTrees);
    EXPECT_EQ(SceneFixture::Logged("StartSpawning2"), c.random);
    // The numbered stage lays its own type with slot keys; the random one keys every tree "R".
    const std::string type = c.random ? "" : gm.TreeTypes[static_cast<size_t>(c.index)]._Color;
    int fresh = 0;
    for (game::Tree* t : f.scene().FindAll<game::Tree>()) {
      if (t->Object().Position().z < gm.CurrentZ) continue;  // the previous stage's trees
      ++fresh;
      if (c.random) {
        EXPECT_EQ(t->Key, "R");
      } else {
        // rfind with position 0 can match only at the very start, so this is a prefix test: the
        // key begins with the type and the slot part may follow.
        EXPECT_EQ(t->Key.rfind(type, 0), 0u) << t->Key;
      }
    }
    // Without this the loop could skip every tree and the test would pass with no key checked.
    EXPECT_GT(fresh, 0);
  }
}

// The ad needs the player strictly past the mark. Once shown, the mark jumps to the spawn front if
// that is strictly ahead of the player, for example from 100 to 130 with the player at 100.5.
// Otherwise the mark stays at 100 and is disarmed.
TEST(FrameStep, InterstitialMarkIsConsumedAndReArmed) {
  struct Case {
    const char* name;
    float playerZ, currentZ;
    bool shows, armedAfter;
    float markAfter;
  } cases[] = {
      {"on the mark", 100, 130, false, true, 100},
      {"past it, front ahead", 100.5f, 130, true, true, 130},
      {"past it, front behind", 100.5f, 90, true, false, 100},
      {"past it, front at the player", 100.5f, 100.5f, true, false, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneFixture f;
    ASSERT_NO_FATAL_FAILURE(StartWalking(f, 90));
    GameManager& gm = f.gm();
    f.Step(150);  // the service initialises and loads an interstitial
    tl::SimulatedAdService& ads = *f.built().ads;
    // An ad already on screen would make the check after the step pass for the wrong reason.
    ASSERT_FALSE(ads.IsShowing());
    gm.CanShowInterstitial = true;
    gm.SetInterstitialMark(100);
    gm.CurrentZ = c.currentZ;
    f.PlaceAt(f.player(), c.playerZ);
    f.Step();
    EXPECT_EQ(ads.IsShowing() && ads.ShowingKind() == tl::AdKind::Interstitial, c.shows);
    EXPECT_EQ(gm.CanShowInterstitial, c.armedAfter);
    EXPECT_FLOAT_EQ(gm.InterstitialMark(), c.markAfter);
  }
}

// Saving starts strictly within 40 units of the front at 1000: 960 does not save, 960.5 does. At
// 980 the distance would allow it, but being in the rainbow land blocks it.
TEST(FrameStep, SpawnFrontIsSavedNearItAndOnlyInTheForest) {
  struct Case {
    const char* name;
    float playerZ;
    bool inRainbow;
    bool saved;
  } cases[] = {
      {"exactly 40 before the front", kFront - 40, false, false},
      {"just past that", kFront - 39.5f, false, true},
      {"in the rainbow forest", kFront - 20, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneFixture f;
    // Starts at 940, outside the saving distance, and close enough to the later positions that the
    // reverse limit plays no part.
    ASSERT_NO_FATAL_FAILURE(StartWalking(f, kFront - 60));
    GameManager& gm = f.gm();
    // Cave and gates sideways out of the path; only their z counts for the lands.
    gm.CaveEntrance->SetPosition({100, 0, c.inRainbow ? kFront - 50 : -1000});
    // For the rainbow case the cave is at 950 and the gate at 1500, so 980 lies between them.
    // Otherwise both are far behind the player and no land is detected.
    gm.RainbowGate2->SetPosition({0, 0, c.inRainbow ? kFront + 500 : -1500});
    // Marker values that differ from the live index of 3 and the live front, so an untouched store
    // can be told from a saved one.
    f.Store().SetInt("TreeTypeIndex", 9);
    f.Store().SetFloat("CurrentZ", 9.5f);
    gm.TreeTypeIndex = 3;
    f.PlaceAt(f.player(), c.playerZ);
    f.Step();
    EXPECT_EQ(gm.IsInRainbowLand, c.inRainbow);
    EXPECT_EQ(f.Store().GetInt("TreeTypeIndex", 0), c.saved ? 3 : 9);
    EXPECT_FLOAT_EQ(f.Store().GetFloat("CurrentZ", 0), c.saved ? gm.CurrentZ : 9.5f);
  }
}

// The binding is on when the balance is at least the price: 1000 coins cover 1000, 999 do not.
// Coins are written straight to the store, so the step has to read the balance anew.
TEST(FrameStep, UpgradeBindingFollowsTheBalanceEveryFrame) {
  SceneFixture f;
  ASSERT_NO_FATAL_FAILURE(StartWalking(f));
  const std::string button = f.gm().AxeUpgradeBtn->buttonName;
  EXPECT_FALSE(f.input().IsButtonBindingEnabled(button));
  f.Store().SetInt("TotalCoins", 1000);
  f.Step();
  EXPECT_TRUE(f.input().IsButtonBindingEnabled(button));
  f.Store().SetInt("TotalCoins", 999);
  f.Step();
  EXPECT_FALSE(f.input().IsButtonBindingEnabled(button));
  // The grass land's tool has its own price.
  f.gm().UpgradeScytheRequiredCoins = 500;
  f.gm().CaveEntrance->SetPosition({100, 0, -100});
  // The player near -5 is now between the cave at -100 and this gate at 500, which makes it grass
  // land. The 999 coins left over fall short of the axe's 1000 but cover the scythe's 500.
  f.gm().GrassGate2->SetPosition({0, 0, 500});
  f.Step();
  ASSERT_TRUE(f.gm().IsinGrassLand);
  EXPECT_TRUE(f.input().IsButtonBindingEnabled(button));
  EXPECT_EQ(f.gm().UpgradeAxeRequiredCoinsText->Text(), GameManager::FormatCash(500));
}

TEST(FrameStep, SettingPausesAndCloseSettingResumes) {
  SceneFixture f;
  ASSERT_NO_FATAL_FAILURE(StartWalking(f));
  GameManager& gm = f.gm();
  // Press steps the frame that handles the button, so the results can be checked straight away.
  f.Press("Setting");
  EXPECT_FLOAT_EQ(f.scene().GetTime().scale, 0);
  EXPECT_TRUE(gm.PauseScreen->ActiveSelf());
  // Paused, the step still runs: it is what reads the way out.
  f.PlaceAt(f.player(), 60);
  f.Step(3);
  // The ground has moved to the player although the time scale is 0, which proves the step ran.
  EXPECT_FLOAT_EQ(gm.floor->Position().z, 60);
  f.Press("CloseSetting");
  EXPECT_FLOAT_EQ(f.scene().GetTime().scale, 1);
  EXPECT_FALSE(gm.PauseScreen->ActiveSelf());
}

TEST(FrameStep, UpgradePopButtonsShowAndHideIt) {
  SceneFixture f;
  ASSERT_NO_FATAL_FAILURE(StartWalking(f));
  f.Press("OnUpgradePop");
  EXPECT_TRUE(f.gm().AxeUpgradePop->ActiveSelf());
  f.Press("PopClose");
  EXPECT_FALSE(f.gm().AxeUpgradePop->ActiveSelf());
}

TEST(FrameStep, RewardButtonWithoutAVideoShowsTheNotice) {
  SceneFixture f;
  ASSERT_NO_FATAL_FAILURE(StartWalking(f));  // the service has not loaded anything yet
  ASSERT_FALSE(f.gm().NoAdsPopUp->ActiveSelf());
  f.Press("CoinsRewarded");
  EXPECT_TRUE(f.gm().NoAdsPopUp->ActiveSelf());
  // The notice replaces the reward: no coins are credited without a video.
  EXPECT_EQ(f.Store().GetInt("TotalCoins", 0), 0);
}

// Sends the same tap at the same tree with help off and on, so that IsManHelpEnabled is the one
// difference between the two runs.
TEST(FrameStep, TapsChopOnlyDuringManHelp) {
  for (bool help : {false, true}) {
    SCOPED_TRACE(help);
    SceneFixture f;
    ASSERT_NO_FATAL_FAILURE(StartWalking(f, kFront - 12));  // the first rows stand just ahead
    f.Step(30);                                             // the camera settles behind the player
    game::Tree* target = nullptr;
    // Picks the tree with the smallest z and, within a row, the one closest to the middle of the
    // path, so the choice does not depend on the order FindAll returns.
    for (game::Tree* t : f.scene().FindAll<game::Tree>())
      if (!target || t->Object().Position().z < target->Object().Position().z ||
          (t->Object().Position().z == target->Object().Position().z &&
           std::abs(t->Object().Position().x) < std::abs(target->Object().Position().x)))
        target = t;
    ASSERT_NE(target, nullptr);
    const float before = target->Health;
    // Aims one unit above the tree's origin. It must come after the camera has settled, or the
    // screen point would no longer lie over the tree when the tap is handled.
    const glm::vec3 screen =
        f.built().camera->WorldToScreenPoint(target->Object().Position() + glm::vec3(0, 1, 0));
    f.gm().IsManHelpEnabled = help;
    f.input().ScriptTouch(tl::TouchPhase::Began, {screen.x, screen.y});
    f.Step();
    // The touch is recorded in both runs, so help decides what a tap does and not whether it is
    // read.
    EXPECT_EQ(f.gm().theTouch.phase, tl::TouchPhase::Began);
    if (help) {
      EXPECT_LT(target->Health, before);
    } else {
      EXPECT_FLOAT_EQ(target->Health, before);
    }
  }
}

}  // namespace
